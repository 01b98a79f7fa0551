// A PulseAudio server of a test's own, in a directory of its own: the
// process's environment points the client library (libpulse, and SDL's
// PulseAudio backend) at the directory's socket, whether a server listens
// there or the test puts something else in its place.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace media_test {

class ServerDirectory {
public:
    ServerDirectory();
    ~ServerDirectory();
    ServerDirectory(const ServerDirectory&) = delete;
    ServerDirectory& operator=(const ServerDirectory&) = delete;

    // Where the client library looks for the server.
    std::string Socket() const { return path_ + "/native"; }

private:
    std::string path_;
};

// pulseaudio on the directory's socket, loading modules besides the socket's
// own (none: a server with no sink). Up once it answers; ended with SIGTERM
// when the object goes, and by itself ten seconds after its last client,
// should the test die first.
class PulseServer {
public:
    PulseServer(const ServerDirectory& directory, const std::vector<std::string>& modules);
    ~PulseServer();
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    bool Up() const { return up_; }
    // Ends the server at once (SIGKILL), as a crash does.
    void Kill();

private:
    pid_t pid_ = -1;
    bool up_ = false;
};

// Whether pulseaudio and pactl are installed.
bool HavePulseServer();

}  // namespace media_test
