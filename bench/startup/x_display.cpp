#include "x_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

extern char** environ;

namespace {

constexpr int start_timeout_ms = 10000;

// Windows come and go while we look at them; a vanished one is simply skipped.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

std::string ReadLine(int fd, int timeout_ms) {
    std::string line;
    pollfd ready{fd, POLLIN, 0};
    while (line.find('\n') == std::string::npos && poll(&ready, 1, timeout_ms) > 0) {
        char buffer[64];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) break;
        line.append(buffer, static_cast<size_t>(got));
    }
    return line.substr(0, line.find('\n'));
}

bool IsUniform(const XImage* image) {
    const int bytes = image->bits_per_pixel / 8;
    if (bytes <= 0) return false;
    for (int y = 0; y < image->height; ++y) {
        const char* row = image->data + static_cast<long>(y) * image->bytes_per_line;
        for (int x = 0; x < image->width; ++x) {
            if (std::memcmp(row + x * bytes, image->data, static_cast<size_t>(bytes)) != 0) return false;
        }
    }
    return true;
}

}  // namespace

XvfbServer::XvfbServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string fd_text = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb", "-displayfd", fd_text.c_str(), "-screen", "0", "1280x1024x24",
                          "-nolisten", "tcp", "-br", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (pid_ > 0) {
        const std::string number = ReadLine(fds[0], start_timeout_ms);
        if (!number.empty()) name_ = ":" + number;
    }
    close(fds[0]);
}

XvfbServer::~XvfbServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
}

XWindowWatch::XWindowWatch(const std::string& display_name) {
    XSetErrorHandler(IgnoreXErrors);
    display_ = XOpenDisplay(display_name.c_str());
    if (display_ != nullptr) pid_atom_ = XInternAtom(display_, "_NET_WM_PID", False);
}

XWindowWatch::~XWindowWatch() {
    if (display_ != nullptr) XCloseDisplay(display_);
}

bool XWindowWatch::PaintedWindowOf(pid_t pid) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) return false;
    bool painted = false;
    for (unsigned int i = 0; i < count && !painted; ++i) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display_, children[i], &attributes) || attributes.map_state != IsViewable) continue;

        Atom type = 0;
        int format = 0;
        unsigned long items = 0, remaining = 0;
        unsigned char* value = nullptr;
        const bool has_pid = XGetWindowProperty(display_, children[i], pid_atom_, 0, 1, False, XA_CARDINAL, &type,
                                                &format, &items, &remaining, &value) == Success &&
                             value != nullptr && format == 32 && items == 1 &&
                             static_cast<pid_t>(*reinterpret_cast<unsigned long*>(value)) == pid;
        if (value != nullptr) XFree(value);
        if (!has_pid) continue;

        XImage* image = XGetImage(display_, children[i], 0, 0, static_cast<unsigned>(attributes.width),
                                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
        if (image == nullptr) continue;
        painted = !IsUniform(image);
        XDestroyImage(image);
    }
    if (children != nullptr) XFree(children);
    return painted;
}
