#include "platform/files/mount_table.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace files {

MountTable::~MountTable()
{
    Close();
}

MountTable::MountTable(MountTable&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

MountTable& MountTable::operator=(MountTable&& other) noexcept
{
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void MountTable::Close()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

// The mark is reported once for each file that was open when the table
// changed, which is why a reading opens the file again rather than seeking:
// a change after the opening, even during the reading, shows at the next look.
bool MountTable::Changed()
{
    if (fd_ < 0) {
        return true;
    }
    pollfd look{fd_, POLLPRI, 0};
    const int ready = ::poll(&look, 1, 0);
    return ready != 0 && (ready < 0 || (look.revents & (POLLPRI | POLLERR)) != 0);
}

// A proc file has no size to ask for: it is read until its end, in as many
// reads as its text takes.
std::string MountTable::Read()
{
    Close();
    fd_ = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        return {};
    }
    std::string text(4096, '\0');
    std::size_t used = 0;
    for (;;) {
        if (used == text.size()) {
            text.resize(text.size() * 2);
        }
        const ssize_t got = ::read(fd_, text.data() + used, text.size() - used);
        if (got == 0) {
            break;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            Close();
            return {};
        }
        used += static_cast<std::size_t>(got);
    }
    text.resize(used);
    return text;
}

}  // namespace files
