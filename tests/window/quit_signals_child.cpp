// Starts the window system, watches the quit signals, says "ready" on its
// standard output and runs the window loop until a signal ends it.
#include <QApplication>

#include <unistd.h>

#include "platform/window/quit_signals.h"
#include "platform/window/window.h"

namespace {
void Nothing() {}
}  // namespace

int main() {
    if (!InitWindowSystem("window_quit_signals")) return 3;
    WatchQuitSignals(&Nothing);
    if (write(STDOUT_FILENO, "ready\n", 6) != 6) return 4;
    return QApplication::exec();
}
