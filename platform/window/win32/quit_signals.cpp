// On Windows a program is asked to end through its windows (the close box,
// WM_CLOSE from a task list, the session's end), which reach the main window's
// procedure like any other message: there are no signals to watch.
#include "platform/window/quit_signals.h"

void WatchQuitSignals(void (*)()) {}
