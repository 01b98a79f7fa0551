/*
 * Copies a path into the caller's buffer or a new one, counting the terminator in every size.
 */
#include "platform/files/path_buffer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace files {

char* CopyPath(const std::string& path, char* buffer, int size)
{
    const std::size_t needed = path.size() + 1;
    if (buffer == nullptr) {
        // size is only a minimum here: for a path of 9 bytes, size 4 allocates 10 and size 100
        // allocates 100.
        const std::size_t capacity = size > 0 && static_cast<std::size_t>(size) > needed ? size : needed;
        buffer = static_cast<char*>(std::malloc(capacity));
        if (buffer == nullptr) {
            errno = ENOMEM;
            return nullptr;
        }
    } else if (size <= 0 || needed > static_cast<std::size_t>(size)) {
        errno = ERANGE;
        return nullptr;
    }
    std::memcpy(buffer, path.c_str(), needed);
    return buffer;
}

}  // namespace files
