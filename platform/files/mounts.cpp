/*
 * Turns the kernel's mount table into a list of drive root paths. ParseMountInfo makes entries of
 * the table's lines, and DriveRoots asks ClassifyMount about each entry and opens up share folders
 * through the lister it is given. The table, the user and the lister are passed in, so only
 * SystemDriveRoots ties these steps to the running process.
 */
#include "platform/files/mounts.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/path.h"

namespace files {
namespace {

// A backslash starts an escape only when three octal digits follow; otherwise it is copied as it
// stands. "\040" gives 0*64 + 4*8 + 0 = 32, a space.
std::string DecodeEscapes(const std::string& field)
{
    std::string decoded;
    decoded.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        const bool octal = field[i] == '\\' && i + 3 < field.size() &&
                           std::all_of(field.begin() + i + 1, field.begin() + i + 4,
                                       [](char c) { return c >= '0' && c <= '7'; });
        if (octal) {
            decoded += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            decoded += field[i];
        }
    }
    return decoded;
}

// "36 35 98:0 /root /point options [optional fields...] - type source super-options"
bool ParseLine(const std::string& line, MountEntry& entry)
{
    std::istringstream fields(line);
    std::string id, parent, device, root, point, options, field;
    if (!(fields >> id >> parent >> device >> root >> point >> options)) {
        return false;
    }
    // The number of optional fields varies, so the lone "-" is what marks where the type begins.
    // On a line without one, field ends up as something else and the test below rejects the line.
    while (fields >> field && field != "-") {
    }
    std::string type, source;
    if (field != "-" || !(fields >> type >> source)) {
        return false;
    }
    // Decoding has to follow the split, or a decoded space would cut a path in two. A rejected
    // line never gets here and leaves entry as it was.
    entry = MountEntry{DecodeEscapes(root), DecodeEscapes(point), DecodeEscapes(type), DecodeEscapes(source)};
    return true;
}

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
        // The type as the listing reports it spares a look at each share,
        // which may be slow to answer.
        struct stat info {};
        // stat is called only when the listing gives no type; an entry listed as a symbolic link
        // is not followed.
        const bool folder_found = found->d_type == DT_DIR ||
                                  (found->d_type == DT_UNKNOWN && ::stat(Join(folder, name).c_str(), &info) == 0 &&
                                   S_ISDIR(info.st_mode));
        if (folder_found) {
            names.push_back(name);
        }
    }
    ::closedir(dir);
    return names;
}

MountViewer ThisUser()
{
    MountViewer viewer;
    viewer.uid = ::getuid();
    // A uid without an account leaves user empty, with uid still set.
    if (const passwd* account = ::getpwuid(viewer.uid)) {
        viewer.user = account->pw_name;
    }
    return viewer;
}

}  // namespace

std::vector<MountEntry> ParseMountInfo(std::istream& table)
{
    std::vector<MountEntry> entries;
    std::string line;
    MountEntry entry;
    while (std::getline(table, line)) {
        if (ParseLine(line, entry)) {
            entries.push_back(entry);
        }
    }
    return entries;
}

std::vector<std::string> DriveRoots(const std::vector<MountEntry>& mounts, const MountViewer& viewer,
                                    const FolderLister& list_folder)
{
    std::vector<std::string> roots;
    const auto add = [&](const std::string& root) {
        // Of two mounts on the same point, the first fixes the place in the list.
        if (std::find(roots.begin(), roots.end(), root) == roots.end()) {
            roots.push_back(root);
        }
    };
    for (const MountEntry& mount : mounts) {
        switch (ClassifyMount(mount, viewer)) {
        case MountUse::drive:
            add(mount.point);
            break;
        case MountUse::share_folder: {
            std::vector<std::string> names = list_folder(mount.point);
            // readdir promises no order, so sorting keeps the result steady between calls.
            std::sort(names.begin(), names.end());
            for (const std::string& name : names) {
                add(Join(mount.point, name));
            }
            break;
        }
        case MountUse::not_a_drive:
            break;
        }
    }
    return roots;
}

std::vector<std::string> SystemDriveRoots()
{
    // If the table does not open, the first getline fails and the result is an empty list.
    std::ifstream table("/proc/self/mountinfo");
    return DriveRoots(ParseMountInfo(table), ThisUser(), FoldersIn);
}

}  // namespace files
