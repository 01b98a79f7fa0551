// The X side of the benchmark: a private Xvfb server, and a watch that polls
// it for a program's window from outside the program. A window counts as
// shown and painted once it is viewable and its pixels are no longer all of
// one colour (the server is started with a black root and the window's
// first frame always holds text).
#pragma once

#include <sys/types.h>

#include <string>

struct _XDisplay;

class XvfbServer {
public:
    // Starts Xvfb on a display it picks itself; Name() is empty when that
    // failed (no Xvfb installed, or it did not come up within 10 s).
    XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;
    ~XvfbServer();

    const std::string& Name() const { return name_; }

private:
    pid_t pid_ = 0;
    std::string name_;  // ":N"
};

class XWindowWatch {
public:
    explicit XWindowWatch(const std::string& display_name);
    XWindowWatch(const XWindowWatch&) = delete;
    XWindowWatch& operator=(const XWindowWatch&) = delete;
    ~XWindowWatch();

    bool Connected() const { return display_ != nullptr; }
    // Whether `pid` has a top-level window that is viewable and painted now.
    bool PaintedWindowOf(pid_t pid);

private:
    _XDisplay* display_ = nullptr;
    unsigned long pid_atom_ = 0;
};
