// Whether Qt would find a display, asked before any Qt object exists: Qt
// itself aborts the process when its platform cannot connect.
#pragma once

namespace window_system {

// Follows QT_QPA_PLATFORM as Qt reads it. For X it opens and closes a
// connection; platforms that need no display (offscreen) always answer yes.
// Prints nothing.
bool CanReachDisplay();

// Whether the platform Qt tries first connects to a display server (X or
// Wayland): QT_QPA_PLATFORM unset, or naming one of those first.
bool ConnectsToDisplay();

}  // namespace window_system
