// Which mounts are drives a user recognises: the rules behind the drive
// table (mounts.h), on one mount at a time.
//
// A drive is a file system that a desktop shows its user:
// - anything mounted below /media, or below /run/media/USER (below any
//   user's folder there for root), where removable media and the user's
//   own mounts go;
// - below /mnt, a file system of a block device or a network
//   or host share, not one of the system's own (tmpfs, proc, sysfs,
//   overlay and the like);
// - each folder in /run/user/UID/gvfs, where the desktop mounts its network
//   shares, one drive each, as one FUSE file system.
// Never a drive: the system's own file system types, a mount point inside
// a hidden folder (a component that begins with "."), and a bind mount of
// a folder of the system's own (/proc, /run, /var, /usr, ...).
#pragma once

#include <string>

#include <sys/types.h>

namespace files {

// One line of a mount table, its escapes decoded.
struct MountEntry {
    std::string root;    // the folder of the file system that is mounted; "/" for all of it
    std::string point;   // where it is mounted
    std::string type;    // "ext4", "nfs4", "fuse.sshfs", ...
    std::string source;  // "/dev/sdb1", "server:/export", "tmpfs", ...

    bool operator==(const MountEntry&) const = default;
};

// The user the drives are for.
struct MountViewer {
    std::string user;  // login name
    uid_t uid = 0;
};

enum class MountUse {
    not_a_drive,
    drive,         // the mount point is a drive's root
    share_folder,  // each folder in the mount point is a drive's root
};

MountUse ClassifyMount(const MountEntry& mount, const MountViewer& viewer);

}  // namespace files
