// Loaded into a Qt Widgets program with LD_PRELOAD by the start-up benchmark;
// the program itself is not changed. When the first top-level window has
// been painted (its paint event handled and the frame flushed, i.e. at the
// next turn of the event loop) it writes the CLOCK_MONOTONIC time in
// nanoseconds to the file descriptor named by STARTUP_PROBE_FD, once.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

class FirstPaintReporter final : public QObject {
public:
    explicit FirstPaintReporter(int fd) : fd_(fd) {}

    bool eventFilter(QObject* object, QEvent* event) override {
        if (fd_ >= 0 && event->type() == QEvent::Paint) {
            auto* widget = qobject_cast<QWidget*>(object);
            if (widget != nullptr && widget->isWindow()) {
                const int fd = fd_;
                fd_ = -1;
                QTimer::singleShot(0, this, [fd] { Report(fd); });
            }
        }
        return false;
    }

private:
    static void Report(int fd) {
        timespec now {};
        clock_gettime(CLOCK_MONOTONIC, &now);
        char line[32];
        const int length = std::snprintf(line, sizeof line, "%lld\n",
                                         static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        if (write(fd, line, static_cast<size_t>(length)) != length) {
            // The benchmark reads a missing line as "never painted".
        }
        close(fd);
    }

    int fd_ = -1;
};

void InstallReporter() {
    const char* fd_text = std::getenv("STARTUP_PROBE_FD");
    if (fd_text == nullptr || QCoreApplication::instance() == nullptr) return;
    unsetenv("LD_PRELOAD");  // not into the program's own children
    auto* reporter = new FirstPaintReporter(std::atoi(fd_text));
    reporter->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(reporter);
}

// Runs when the library is loaded, before the program's main: the routine
// itself runs inside the QApplication constructor.
[[maybe_unused]] const bool registered = [] {
    qAddPreRoutine(InstallReporter);
    return true;
}();

}  // namespace
