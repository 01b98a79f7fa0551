// The drive table behind drives.h and current_dir.h, inside the file
// services' state (file_state.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "platform/files/system_mounts.h"

namespace files {

struct Drive {
    char letter = 0;
    std::string root;       // absolute, without a trailing slash (except "/")
    std::string directory;  // the drive's own current directory
};

class DriveTable {
public:
    // A table that stays exactly as given.
    static DriveTable Fixed(std::vector<Drive> drives);
    // The system's table, read again by Refresh.
    static DriveTable System();

    // Reads the system's mounts again (a fixed table stays as it is) and
    // places their drive roots (system_mounts.h): a table the kernel has not
    // seen change since the last reading is not read again.
    void Refresh();
    // Takes the drive roots of a reading of the mount table: drives still
    // there keep their letters and directories, drives gone leave, new ones
    // take the lowest free letters in the order given.
    void Place(const std::vector<std::string>& roots);

    Drive* Find(char letter);
    // The drive whose root is the longest prefix of path, or null.
    Drive* Holding(const std::string& path);
    // Whether the directory at path (its full path as the system spells it),
    // described by info, is the root of a drive. Only the drive whose root
    // is path is looked at, to tell its root from a directory that a medium
    // mounted there covers: a look at every drive would wait on any share
    // whose server has stopped answering.
    bool IsRoot(const std::string& path, const struct stat& info) const;
    std::string Letters() const;

private:
    DriveTable(std::vector<Drive> drives, std::optional<SystemMounts> mounts);

    std::vector<Drive> drives_;            // ordered by letter
    std::optional<SystemMounts> mounts_;  // none for a fixed table
};

}  // namespace files
