#include "platform/files/system_mounts.h"

#include <algorithm>

#include <dirent.h>
#include <pwd.h>
#include <unistd.h>

#include "platform/files/mounts.h"

namespace files {
namespace {

std::vector<std::string> FoldersIn(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return names;
    }
    while (const dirent* found = ::readdir(dir)) {
        const std::string name = found->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        // The type as the listing reports it: a look at a share asks its
        // server, which may be slow to answer or gone. The desktop's share
        // folder holds the shares' folders alone and reports no type for
        // them, so a name of unknown type is taken for a folder.
        if (found->d_type == DT_DIR || found->d_type == DT_UNKNOWN) {
            names.push_back(name);
        }
    }
    ::closedir(dir);
    return names;
}

// The user's name matters only to mounts below /run/media (mount_rules.h),
// and asking for it reads the account files: it is asked for only then.
MountViewer ThisUser(const std::vector<MountEntry>& mounts)
{
    MountViewer viewer;
    viewer.uid = ::getuid();
    const bool named = std::any_of(mounts.begin(), mounts.end(),
                                   [](const MountEntry& mount) { return mount.point.starts_with("/run/media"); });
    if (!named) {
        return viewer;
    }
    if (const passwd* account = ::getpwuid(viewer.uid)) {
        viewer.user = account->pw_name;
    }
    return viewer;
}

}  // namespace

const std::vector<std::string>& SystemMounts::Roots()
{
    if (table_.Changed()) {
        entries_ = ParseMountInfo(table_.Read());
        viewer_ = ThisUser(entries_);
    } else if (!lists_folders_) {
        return roots_;
    }
    lists_folders_ = false;
    roots_ = DriveRoots(entries_, viewer_, [this](const std::string& folder) {
        lists_folders_ = true;
        return FoldersIn(folder);
    });
    return roots_;
}

}  // namespace files
