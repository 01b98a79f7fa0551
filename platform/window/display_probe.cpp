#include "platform/window/display_probe.h"

#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <string_view>
#include <thread>

#include <xcb/xcb.h>

namespace window_system {

namespace {

// A server whose last client has just left resets, and drops the connections
// that come meanwhile: a program started again at once, as a kiosk's loop
// starts it, would find no display. A connection that fails is tried again
// for this long after the first try began, unless that try alone took longer
// (a display across the network that does not answer).
constexpr auto kResetTime = std::chrono::milliseconds(250);
constexpr auto kRetryPause = std::chrono::milliseconds(10);

// A connection the server drops as it is opened makes the write of its
// setup raise SIGPIPE, which would end the program without a word. While one
// lives, SIGPIPE is held back from this thread, and one raised meanwhile is
// taken away unseen.
class HeldBrokenPipe {
public:
    HeldBrokenPipe() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        was_pending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
    }
    ~HeldBrokenPipe() {
        if (!was_pending_) {
            const timespec now{};
            while (sigtimedwait(&pipe_, nullptr, &now) == SIGPIPE) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    HeldBrokenPipe(const HeldBrokenPipe&) = delete;
    HeldBrokenPipe& operator=(const HeldBrokenPipe&) = delete;

private:
    sigset_t pipe_;
    sigset_t old_;
    bool was_pending_ = false;
};

// Opens a connection to the X display into *connection, which holds at most
// one; false if none could be opened.
bool ReachX(xcb_connection_t** connection) {
    if (*connection != nullptr) return true;
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') return false;
    const auto began = std::chrono::steady_clock::now();
    for (;;) {
        xcb_connection_t* opened = nullptr;
        {
            const HeldBrokenPipe held;
            opened = xcb_connect(nullptr, nullptr);
        }
        if (opened != nullptr && xcb_connection_has_error(opened) == 0) {
            *connection = opened;
            return true;
        }
        if (opened != nullptr) xcb_disconnect(opened);
        if (std::chrono::steady_clock::now() - began + kRetryPause > kResetTime) return false;
        std::this_thread::sleep_for(kRetryPause);
    }
}

bool CanReachWayland() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    return display != nullptr && *display != '\0';
}

// A platform name as QT_QPA_PLATFORM gives it, options after ':' dropped.
bool CanReach(std::string_view platform, xcb_connection_t** connection) {
    platform = platform.substr(0, platform.find(':'));
    if (platform == "xcb") return ReachX(connection);
    if (platform.starts_with("wayland")) return CanReachWayland();
    return !platform.empty();  // offscreen, minimal, vnc, eglfs... need no session
}

std::string_view FirstPlatformName(std::string_view list) {
    list = list.substr(0, list.find(';'));
    return list.substr(0, list.find(':'));
}

}  // namespace

bool ConnectsToDisplay() {
    const char* chosen = std::getenv("QT_QPA_PLATFORM");
    if (chosen == nullptr || *chosen == '\0') return true;
    const std::string_view first = FirstPlatformName(chosen);
    return first == "xcb" || first.starts_with("wayland");
}

DisplayProbe::DisplayProbe() {
    const char* chosen = std::getenv("QT_QPA_PLATFORM");
    if (chosen == nullptr || *chosen == '\0') {
        reached_ = ReachX(&connection_);
        return;
    }
    // Qt tries the names of a ';'-separated list in turn.
    std::string_view list(chosen);
    while (!list.empty()) {
        const auto end = list.find(';');
        if (CanReach(list.substr(0, end), &connection_)) {
            reached_ = true;
            return;
        }
        if (end == std::string_view::npos) break;
        list.remove_prefix(end + 1);
    }
}

DisplayProbe::~DisplayProbe() {
    if (connection_ != nullptr) xcb_disconnect(connection_);
}

}  // namespace window_system
