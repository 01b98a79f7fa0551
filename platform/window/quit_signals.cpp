#include "platform/window/quit_signals.h"

#include <QObject>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/window/system.h"

namespace {

constexpr int quit_signals[] = {SIGTERM, SIGINT};

// The handler's only way to the window thread: a byte, the signal's number, down a pipe.
int pipe_write_end = -1;
volatile std::sig_atomic_t quit_pending = 0;

void EndAsTheSignalDoes(int signal_number) {
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

void OnQuitSignal(int signal_number) {
    if (quit_pending) {
        EndAsTheSignalDoes(signal_number);
        return;
    }
    quit_pending = 1;
    const int saved = errno;
    const char byte = static_cast<char>(signal_number);
    if (write(pipe_write_end, &byte, 1) != 1) EndAsTheSignalDoes(signal_number);
    errno = saved;
}

}  // namespace

void WatchQuitSignals(void (*before_quit)()) {
    window_system::System* system = window_system::Current();
    int ends[2];
    if (system == nullptr || pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
    pipe_write_end = ends[1];
    auto* notifier = new QSocketNotifier(ends[0], QSocketNotifier::Read, system->dispatcher);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [read_end = ends[0], before_quit] {
        char byte = 0;
        if (read(read_end, &byte, 1) != 1) return;
        before_quit();
        EndAsTheSignalDoes(static_cast<unsigned char>(byte));
    });
    struct sigaction action {};
    action.sa_handler = &OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal_number : quit_signals) {
        // A signal the program was started with ignored stays ignored: so a
        // shell keeps Ctrl+C from the programs it runs in the background.
        struct sigaction inherited {};
        if (sigaction(signal_number, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) continue;
        sigaction(signal_number, &action, nullptr);
    }
}
