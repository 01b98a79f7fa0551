#include "platform/files/process_directory.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace files {
namespace {

// The longest run of whole components at the front of rest that the system
// takes in one call; a single component always fits (NAME_MAX < PATH_MAX).
std::string_view FrontPart(std::string_view rest)
{
    if (rest.size() < PATH_MAX) {
        return rest;
    }
    const std::size_t slash = rest.rfind('/', PATH_MAX - 1);
    return rest.substr(0, slash == std::string_view::npos ? rest.find('/') : slash);
}

// Each part is opened below the last one, as the kernel walks a path, so
// that symbolic links and ".." mean what they mean to chdir; only the last
// step changes the current directory.
bool ChangeInParts(std::string_view path)
{
    int directory = ::open(path.front() == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    while (directory >= 0) {
        while (!path.empty() && path.front() == '/') {
            path.remove_prefix(1);
        }
        if (path.empty()) {
            const bool changed = ::fchdir(directory) == 0;
            const int error = errno;
            ::close(directory);
            errno = error;
            return changed;
        }
        const std::string part(FrontPart(path));
        path.remove_prefix(part.size());
        const int next = ::openat(directory, part.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        const int error = errno;
        ::close(directory);
        errno = error;
        directory = next;
    }
    return false;
}

}  // namespace

bool ReadCurrentDirectory(std::string& path)
{
    constexpr std::size_t largest_bytes = std::size_t{1} << 20;
    std::string buffer(512, '\0');
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) {
            return false;
        }
        // From 512 bytes, eleven doublings reach this limit of 1048576, which is itself still
        // tried.
        if (buffer.size() >= largest_bytes) {
            errno = ENAMETOOLONG;
            return false;
        }
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(std::strlen(buffer.c_str()));
    path = std::move(buffer);
    return true;
}

bool ChangeCurrentDirectory(const std::string& path)
{
    if (::chdir(path.c_str()) == 0) {
        return true;
    }
    return errno == ENAMETOOLONG && ChangeInParts(path);
}

}  // namespace files
