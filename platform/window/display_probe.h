// Whether Qt would find a display, asked before any Qt object exists: Qt
// itself aborts the process when its platform cannot connect.
#pragma once

struct xcb_connection_t;

namespace window_system {

// Follows QT_QPA_PLATFORM as Qt reads it: for X it opens a connection;
// platforms that need no display (offscreen) always answer yes. Prints
// nothing.
//
// An X server that has no other client (one that runs this program alone,
// as a kiosk's or a test's does) resets when its last client leaves, and
// drops the connections that arrive during the reset. So the probe's X
// connection stays open for as long as the probe lives, to be let go once
// Qt's own connection is open: closed at once, it would leave Qt to connect
// into the reset it caused. And a connection that fails is tried again for
// a quarter of a second, for a program started again just as the last one
// left.
class DisplayProbe {
public:
    DisplayProbe();
    ~DisplayProbe();
    DisplayProbe(const DisplayProbe&) = delete;
    DisplayProbe& operator=(const DisplayProbe&) = delete;

    bool reached() const { return reached_; }

private:
    xcb_connection_t* connection_ = nullptr;
    bool reached_ = false;
};

// Whether the platform Qt tries first connects to a display server (X or
// Wayland): QT_QPA_PLATFORM unset, or naming one of those first.
bool ConnectsToDisplay();

}  // namespace window_system
