// Help files: plain UTF-8 text that a person edits, holding topics keyed by
// context number. The layout, line by line:
//
//   HELP 1                        the first line, exactly (a UTF-8 BOM may precede it)
//   ; a comment                   before the first topic: comments and blank lines only
//   @topic 0x20066 Title          a topic: its context number in hex (0x optional,
//   <p>HTML fragment...</p>       1 to 8 digits) and its title, then its body up to
//                                 the next "@topic" line or the end of the file
//
// A line that begins with "@" is always a marker; a body line that must begin
// with "@" is written with a leading space. Lines may end in LF or CRLF.
// Anything else (invalid UTF-8, control characters, an unknown marker, a
// duplicate context, a file without topics, a topic past the viewer's bounds
// of viewer_bounds.h) makes the whole file malformed.
//
// Plain C++, no toolkit: reading and parsing run on the caller's thread,
// throw nothing and block only on the read of the file itself.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/base/types.h"

struct HelpTopic {
    DWORD context = 0;
    std::string title;  // UTF-8
    std::string html;   // UTF-8, the fragment between its marker and the next
};

struct HelpFile {
    std::vector<HelpTopic> topics;  // in the order of the file

    // The topic of that context, or null when the file has none.
    const HelpTopic* Find(DWORD_PTR context) const;
};

// io: the file is missing, unreadable, not a regular file or larger than
// max_help_file_bytes. format: its contents are not a help file.
enum class HelpFault { io, format };

inline constexpr std::size_t max_help_file_bytes = 1024 * 1024;

using HelpFileOrFault = std::variant<HelpFile, HelpFault>;

HelpFileOrFault ParseHelpFile(std::string_view text);

// Reads the file named by these bytes (passed to the file system unchanged)
// and parses it.
HelpFileOrFault ReadHelpFile(const char* path);
