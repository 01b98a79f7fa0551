#include "platform/entry/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

void OpenMissingStandardStreams() {
    for (int stream = 0; stream <= 2; ++stream) {
        if (::fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free number is this one, those below being open; kept
        // across exec, as a standard stream is.
        const int opened = ::open("/dev/null", stream == 0 ? O_RDONLY : O_WRONLY);
        if (opened < 0) return;
        if (opened != stream) {
            ::dup2(opened, stream);
            ::close(opened);
        }
    }
}
