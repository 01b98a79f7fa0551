// One running directory search: the matches of a pattern, one at a time.
// find_file.cpp hands these out as search handles.
#pragma once

#include <sys/stat.h>

#include <memory>
#include <string>

#include "platform/base/types.h"
#include "platform/files/directory_snapshot.h"
#include "platform/files/wildcard.h"

namespace files {

class DriveTable;
class SnapshotShelf;

struct Match {
    std::string name;
    DWORD attributes = 0;
};

class DirectorySearch {
public:
    // A search of pattern (see find_file.h); drives tells which directories
    // are drive roots. The directory is read once, in full, when its first
    // entry is asked for, unless shelf holds a reading of it that may serve.
    DirectorySearch(const char* pattern, DriveTable& drives, SnapshotShelf& shelf);
    ~DirectorySearch();
    DirectorySearch(const DirectorySearch&) = delete;
    DirectorySearch& operator=(const DirectorySearch&) = delete;

    // The next match; false at the end.
    bool Next(Match& match);

    // Whether the names it reports are relative to the current directory.
    bool InCurrentDirectory() const { return in_current_directory_; }

    // At the end of the search: leaves its own reading on shelf, for the next.
    void HandOver(SnapshotShelf& shelf);

private:
    enum class Stage { ExactName, Dot, DotDot, Entries, Done };

    bool NextEntry(Match& match);
    bool Offer(const std::string& name, Match& match);
    bool IsOwnParent() const;

    std::string directory_;
    std::string name_pattern_;
    Pattern matcher_{""};
    bool in_current_directory_ = false;
    int directory_fd_ = -1;
    bool at_drive_root_ = false;
    Stage stage_ = Stage::ExactName;
    struct stat status_ {};
    std::shared_ptr<const DirectorySnapshot> snapshot_;
    bool read_here_ = false;
    bool entries_started_ = false;
    DirectorySnapshot::Cursor cursor_;
};

}  // namespace files
