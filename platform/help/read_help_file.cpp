// Reading a help file from the file system, on POSIX.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/help/help_file.h"

HelpFileOrFault ReadHelpFile(const char* path) {
    if (path == nullptr || *path == '\0') return HelpFault::io;
    // Non-blocking, so that a FIFO in place of the file cannot hang the
    // window's thread; anything but a regular file is refused below.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return HelpFault::io;
    struct stat info {};
    std::string bytes;
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
              static_cast<std::size_t>(info.st_size) <= max_help_file_bytes;
    if (ok) {
        // The size may change under us: read to the end, one byte past the
        // limit at most.
        bytes.resize(max_help_file_bytes + 1);
        std::size_t filled = 0;
        while (filled < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) ok = false;
            if (got <= 0) break;
            filled += static_cast<std::size_t>(got);
        }
        bytes.resize(filled);
        ok = ok && filled <= max_help_file_bytes;
    }
    ::close(fd);
    if (!ok) return HelpFault::io;
    return ParseHelpFile(bytes);
}
