#include "platform/files/directory_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/files/attributes.h"
#include "platform/files/drive_table.h"
#include "platform/files/find_file.h"
#include "platform/files/path.h"
#include "platform/files/process_directory.h"
#include "platform/files/snapshot_shelf.h"
#include "platform/files/wildcard.h"

namespace files {
namespace {

// Told by the directory's path, which the system answers from what it holds
// in memory, and then by the one drive whose root that path is (see
// drive_table.h); a directory whose path cannot be read (removed, or outside
// the tree the process sees) is no drive's root.
bool IsDriveRoot(const std::string& directory, const struct stat& status, const DriveTable& drives)
{
    std::string path;
    if (directory == ".") {
        if (!ReadCurrentDirectory(path)) {
            return false;
        }
    } else if (char* resolved = ::realpath(directory.c_str(), nullptr)) {
        path = resolved;
        std::free(resolved);
    } else {
        return false;
    }
    return drives.IsRoot(path, status);
}

}  // namespace

DirectorySearch::DirectorySearch(const char* pattern, DriveTable& drives, SnapshotShelf& shelf)
{
    SplitPattern split = Split(pattern);
    directory_ = std::move(split.directory);
    name_pattern_ = std::move(split.name);
    matcher_ = Pattern(name_pattern_);
    in_current_directory_ = std::strchr(pattern, '/') == nullptr;
    // The directory is pinned by a descriptor that needs no read permission,
    // so that a change of directory during the search does not move it.
    directory_fd_ = ::open(directory_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const bool directory_exists = directory_fd_ >= 0 && ::fstat(directory_fd_, &status_) == 0;
    at_drive_root_ = directory_exists && MatchesPattern(name_pattern_, "..") && IsDriveRoot(directory_, status_, drives);
    if (directory_exists) {
        snapshot_ = shelf.Take(status_);
    } else {
        shelf.Drop();
    }
    stage_ = name_pattern_.empty() ? Stage::Done : Stage::ExactName;
}

DirectorySearch::~DirectorySearch()
{
    if (directory_fd_ >= 0) {
        ::close(directory_fd_);
    }
}

// A name spelled exactly as the pattern comes first, then "." and "..",
// which do not depend on reading the directory: a directory that may be
// entered but not read still offers the way back up.
bool DirectorySearch::Next(Match& match)
{
    for (;;) {
        switch (stage_) {
        case Stage::ExactName:
            stage_ = Stage::Dot;
            if (name_pattern_ != "." && name_pattern_ != ".." && Offer(name_pattern_, match)) {
                return true;
            }
            break;
        case Stage::Dot:
            stage_ = Stage::DotDot;
            if (MatchesPattern(name_pattern_, ".") && Offer(".", match)) {
                return true;
            }
            break;
        case Stage::DotDot:
            stage_ = Stage::Entries;
            if (MatchesPattern(name_pattern_, "..") && Offer("..", match)) {
                return true;
            }
            break;
        case Stage::Entries:
            if (NextEntry(match)) {
                return true;
            }
            stage_ = Stage::Done;
            break;
        case Stage::Done:
            return false;
        }
    }
}

bool DirectorySearch::Offer(const std::string& name, Match& match)
{
    if (directory_fd_ < 0 || (name == ".." && (at_drive_root_ || IsOwnParent()))) {
        return false;
    }
    const DWORD attributes = NameAttributes(directory_fd_, name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return false;
    }
    match.name = name;
    match.attributes = attributes;
    return true;
}

// The root of a file system that no drive holds, such as a medium detached
// while a directory of it was current, is its own parent: its ".." leads
// nowhere.
bool DirectorySearch::IsOwnParent() const
{
    struct stat parent {};
    return ::fstatat(directory_fd_, "..", &parent, 0) == 0 && parent.st_dev == status_.st_dev &&
           parent.st_ino == status_.st_ino;
}

void DirectorySearch::HandOver(SnapshotShelf& shelf)
{
    if (read_here_) {
        shelf.Keep(std::move(snapshot_));
    }
}

bool DirectorySearch::NextEntry(Match& match)
{
    if (!entries_started_) {
        entries_started_ = true;
        if (snapshot_ == nullptr && directory_fd_ >= 0) {
            snapshot_ = DirectorySnapshot::Read(directory_fd_, status_);
            read_here_ = snapshot_ != nullptr;
        }
        if (snapshot_ != nullptr) {
            cursor_ = snapshot_->Begin();
        }
    }
    if (snapshot_ == nullptr) {
        return false;
    }
    std::string_view name;
    unsigned char type = DT_UNKNOWN;
    while (cursor_.Next(name, type)) {
        if (name == "." || name == "..") {
            continue;
        }
        if (name_pattern_ == name) {
            continue;  // already reported by its exact spelling
        }
        if (!matcher_.Matches(name) || name.size() >= static_cast<std::size_t>(MAX_PATH)) {
            continue;
        }
        // The name is followed by its terminating zero in the snapshot.
        const DWORD attributes = EntryAttributes(directory_fd_, name.data(), type);
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            continue;  // removed since the directory was read
        }
        match.name = name;
        match.attributes = attributes;
        return true;
    }
    return false;
}

}  // namespace files
