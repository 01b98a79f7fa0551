// An X display that resets as an X server does when it has no other client:
// once its last client has left, it drops the next connection that comes,
// unanswered. Everything else it passes through, both ways, to a private
// Xvfb behind it, so that a program connected through it runs as on any X
// display. (Xvfb itself resets too, but how soon a connection comes after
// the last one left decides whether it is dropped; here it always is.)
#pragma once

#include <sys/types.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace window_test {

class ResettingDisplay {
public:
    // just_reset: it starts as though its last client had just left, so the
    // first connection is dropped too.
    explicit ResettingDisplay(bool just_reset);
    ~ResettingDisplay();
    ResettingDisplay(const ResettingDisplay&) = delete;
    ResettingDisplay& operator=(const ResettingDisplay&) = delete;

    // ":N" for DISPLAY; empty when Xvfb could not be started.
    const std::string& name() const { return name_; }
    // Connections dropped so far.
    int dropped() const { return dropped_.load(); }

private:
    struct Link {
        int client;
        int server;
    };

    bool StartServer();
    bool Listen();
    void Run();
    void Accept();

    pid_t server_pid_ = 0;
    int server_display_ = -1;
    int listener_ = -1;
    int stop_[2] = {-1, -1};
    bool resetting_;
    std::vector<Link> links_;
    std::atomic<int> dropped_{0};
    std::string name_;
    std::thread thread_;
};

}  // namespace window_test
