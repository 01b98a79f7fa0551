#include "platform/files/mount_rules.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/files/path.h"

namespace files {
namespace {

// File systems of the kernel and of the system's own housekeeping, which
// hold no files of the user's.
constexpr std::array<std::string_view, 31> kSystemTypes = {
    "autofs",   "binfmt_misc", "bpf",       "cgroup",   "cgroup2",     "configfs",  "debugfs", "devpts",
    "devtmpfs", "efivarfs",    "fusectl",   "fuse.portal", "hugetlbfs", "mqueue", "nfsd",    "nsfs",
    "overlay",  "proc",        "pstore",    "ramfs",    "rpc_pipefs",  "securityfs", "selinuxfs", "squashfs",
    "sysfs",    "tmpfs",       "tracefs",   "aufs",     "rootfs",      "devfs",     "fuse.lxcfs",
};

// File systems that reach files of another machine, or of the host of a
// virtual machine, with no block device of their own.
constexpr std::array<std::string_view, 15> kShareTypes = {
    "nfs",  "nfs4",  "cifs",       "smb3",      "smbfs",       "9p",          "drvfs",          "virtiofs",
    "ceph", "davfs", "fuse.sshfs", "fuse.rclone", "fuse.s3fs", "fuse.davfs2", "fuse.glusterfs",
};

// Folders of the system's own; a bind mount of one of them is no drive.
constexpr std::array<std::string_view, 16> kSystemFolders = {
    "/bin", "/boot", "/dev", "/etc", "/lib", "/lib32", "/lib64", "/libx32",
    "/proc", "/run", "/sbin", "/snap", "/sys", "/tmp", "/usr", "/var",
};

template <std::size_t N>
bool Holds(const std::array<std::string_view, N>& names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool IsStrictlyUnder(std::string_view root, std::string_view path)
{
    return path != root && IsUnder(root, path);
}

bool InHiddenFolder(std::string_view point)
{
    return point.find("/.") != std::string_view::npos;
}

bool IsSystemBind(std::string_view root)
{
    return std::any_of(kSystemFolders.begin(), kSystemFolders.end(),
                       [&](std::string_view folder) { return IsUnder(folder, root); });
}

// /run/media/USER/..., or for root below any user's folder there.
bool IsUsersMediaPlace(std::string_view point, const MountViewer& viewer)
{
    if (viewer.uid == 0) {
        const std::string_view rest = IsStrictlyUnder("/run/media", point) ? point.substr(11) : std::string_view();
        return rest.find('/') != std::string_view::npos;
    }
    return IsStrictlyUnder("/run/media/" + viewer.user, point);
}

bool IsRealFileSystem(const MountEntry& mount)
{
    return mount.source.starts_with("/dev/") || Holds(kShareTypes, mount.type);
}

}  // namespace

MountUse ClassifyMount(const MountEntry& mount, const MountViewer& viewer)
{
    if (mount.type == "fuse.gvfsd-fuse") {
        return mount.point == "/run/user/" + std::to_string(viewer.uid) + "/gvfs" ? MountUse::share_folder
                                                                                 : MountUse::not_a_drive;
    }
    if (Holds(kSystemTypes, mount.type) || InHiddenFolder(mount.point) || IsSystemBind(mount.root)) {
        return MountUse::not_a_drive;
    }
    if (IsStrictlyUnder("/media", mount.point) || IsUsersMediaPlace(mount.point, viewer)) {
        return MountUse::drive;
    }
    if (IsStrictlyUnder("/mnt", mount.point) && IsRealFileSystem(mount)) {
        return MountUse::drive;
    }
    return MountUse::not_a_drive;
}

}  // namespace files
