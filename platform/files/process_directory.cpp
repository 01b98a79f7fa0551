/*
 * Reads the current directory by doubling a buffer until getcwd fits; path is written only on
 * success.
 */
#include "platform/files/process_directory.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace files {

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

}  // namespace files
