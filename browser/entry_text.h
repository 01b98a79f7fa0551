// The three kinds of entry in the file list, told apart by their text alone:
// a file entry is a space and the file name (" Chime.wav"), a directory entry
// the name between brackets ("[Sounds]", "[..]"), a drive entry "[-", the
// lower-case drive letter and "-]" ("[-c-]").
//
// File entries sort before every other entry (the list orders a leading space
// before "["), so they occupy the lowest indices.
#pragma once

#include <string>
#include <string_view>

namespace entry_text {

std::string FileEntry(std::string_view name);
std::string DirectoryEntry(std::string_view name);

bool IsFileEntry(std::string_view text);
// Exactly "[-", one letter from a to z, "-]". A directory named like "-c-"
// has the same text and cannot be told from the drive.
bool IsDriveEntry(std::string_view text);
bool IsDirectoryEntry(std::string_view text);

// The file name of a file entry, the directory name of a directory entry.
std::string_view FileName(std::string_view file_entry);
std::string_view DirectoryName(std::string_view directory_entry);
// The drive number of a drive entry: 1 for a, 2 for b, ...
int DriveNumber(std::string_view drive_entry);

}  // namespace entry_text
