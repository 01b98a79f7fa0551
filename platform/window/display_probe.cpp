#include "platform/window/display_probe.h"

#include <cstdlib>
#include <string_view>

#include <xcb/xcb.h>

namespace window_system {

namespace {

bool CanReachX() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') return false;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool reached = connection != nullptr && xcb_connection_has_error(connection) == 0;
    if (connection != nullptr) xcb_disconnect(connection);
    return reached;
}

bool CanReachWayland() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    return display != nullptr && *display != '\0';
}

// A platform name as QT_QPA_PLATFORM gives it, options after ':' dropped.
bool CanReach(std::string_view platform) {
    platform = platform.substr(0, platform.find(':'));
    if (platform == "xcb") return CanReachX();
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

bool CanReachDisplay() {
    const char* chosen = std::getenv("QT_QPA_PLATFORM");
    if (chosen == nullptr || *chosen == '\0') return CanReachX();
    // Qt tries the names of a ';'-separated list in turn.
    std::string_view list(chosen);
    while (!list.empty()) {
        const auto end = list.find(';');
        if (CanReach(list.substr(0, end))) return true;
        if (end == std::string_view::npos) break;
        list.remove_prefix(end + 1);
    }
    return false;
}

}  // namespace window_system
