#include "platform/files/attributes.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>

#include "platform/files/find_file.h"

namespace files {
namespace {

bool IsHiddenName(std::string_view name)
{
    return !name.empty() && name.front() == '.' && name != "." && name != "..";
}

DWORD Compose(bool directory, std::string_view name)
{
    DWORD attributes = 0;
    if (directory) {
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    }
    if (IsHiddenName(name)) {
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    }
    return attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
}

std::string_view LastComponent(std::string_view path)
{
    while (path.size() > 1 && path.back() == '/') {
        path.remove_suffix(1);
    }
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// A symbolic link that leads nowhere is still a name in its directory; it is
// reported as a file.
DWORD LookedUp(int directory_fd, const char* name, std::string_view last_component)
{
    struct stat info {};
    if (::fstatat(directory_fd, name, &info, 0) == 0) {
        return Compose(S_ISDIR(info.st_mode), last_component);
    }
    if (::fstatat(directory_fd, name, &info, AT_SYMLINK_NOFOLLOW) == 0) {
        return Compose(false, last_component);
    }
    return INVALID_FILE_ATTRIBUTES;
}

}  // namespace

DWORD EntryAttributes(int directory_fd, const char* name, unsigned char entry_type)
{
    switch (entry_type) {
    case DT_DIR:
        return Compose(true, name);
    case DT_LNK:
    case DT_UNKNOWN:
        return LookedUp(directory_fd, name, name);
    default:
        return Compose(false, name);
    }
}

DWORD NameAttributes(int directory_fd, const char* name)
{
    return LookedUp(directory_fd, name, LastComponent(name));
}

DWORD PathAttributes(const char* path)
{
    if (path == nullptr || *path == '\0') {
        return INVALID_FILE_ATTRIBUTES;
    }
    return LookedUp(AT_FDCWD, path, LastComponent(path));
}

}  // namespace files
