// One running directory search: the matches of a pattern, one at a time.
// find_file.cpp hands these out as search handles.
#pragma once

#include <dirent.h>

#include <string>

#include "platform/base/types.h"
#include "platform/files/wildcard.h"

namespace files {

class DriveTable;

struct Match {
    std::string name;
    DWORD attributes = 0;
};

class DirectorySearch {
public:
    // A search of pattern (see find_file.h); drives tells which directories
    // are drive roots.
    DirectorySearch(const char* pattern, DriveTable& drives);
    ~DirectorySearch();
    DirectorySearch(const DirectorySearch&) = delete;
    DirectorySearch& operator=(const DirectorySearch&) = delete;

    // The next match; false at the end.
    bool Next(Match& match);

    // Whether the names it reports are relative to the current directory.
    bool InCurrentDirectory() const { return in_current_directory_; }

private:
    enum class Stage { ExactName, Dot, DotDot, Entries, Done };

    bool NextEntry(Match& match);
    bool Offer(const std::string& name, Match& match);

    std::string directory_;
    std::string name_pattern_;
    Pattern matcher_{""};
    bool in_current_directory_ = false;
    int directory_fd_ = -1;
    bool at_drive_root_ = false;
    Stage stage_ = Stage::ExactName;
    DIR* entries_ = nullptr;
    bool entries_opened_ = false;
};

}  // namespace files
