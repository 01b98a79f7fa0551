// A quit asked from outside the window: SIGTERM (a desktop's logout, a kill)
// and SIGINT (Ctrl+C in the terminal that started the program).
//
// WatchQuitSignals makes either signal run before_quit on the window thread,
// between two events, and then end the process exactly as the signal's
// default action does, so that whoever sent it sees the same end as when the
// program is idle. A second signal that comes while the first is still
// waiting for the window thread ends the process at once. A signal the
// process was started with ignored (as a shell starts a program in the
// background with SIGINT) stays ignored.
//
// Call once, on the window thread, after InitWindowSystem and before the
// sound output starts (its library installs handlers of its own only where
// it finds none).
#pragma once

void WatchQuitSignals(void (*before_quit)());
