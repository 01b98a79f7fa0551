// Hooks for the tests of this layer and of its callers, and for benchmarks:
// make one request fail, record notices instead of posting them, look at the
// shared output. Nothing of the program calls these.
#pragma once

#include "platform/base/types.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <vector>

namespace media_testing {

enum class Request { Open, TimeFormat, Play, Stop, Close };

// The next count requests of that kind return MCIERR_INJECTED_FAILURE before
// they do anything (a failed stop leaves the device playing, a failed close
// leaves it open). TimeFormat is MCI_SET with MCI_SET_TIME_FORMAT.
void FailNext(Request request, int count = 1);
void ClearFailures();

struct Notice {
    HWND window;
    WPARAM code;
    LPARAM device;
};

// While one lives, notices are recorded here instead of being posted to
// windows. Only one lives at a time. Any thread may read it.
class NoticeRecorder {
public:
    NoticeRecorder();
    ~NoticeRecorder();
    NoticeRecorder(const NoticeRecorder&) = delete;
    NoticeRecorder& operator=(const NoticeRecorder&) = delete;

    std::vector<Notice> notices() const;
    // Waits until at least count notices have come; false on timeout.
    bool WaitFor(std::size_t count, int timeout_ms) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

int OpenDeviceCount();

struct OutputFormat {
    int rate = 0;
    int channels = 0;
};
// The shared output's format while it is open; zeros while it is closed.
OutputFormat CurrentOutputFormat();
bool OutputIsOpen();
// Closes the output at once, cutting whatever still plays; the next open
// brings it up afresh and reads SDL's environment (driver, disk file) again.
void CloseOutput();
// Waits until the output has taken every frame handed to it.
bool WaitUntilOutputIdle(int timeout_ms);
void SetOutputIdleCloseMs(int ms);
// When the output took the first frame of the latest play; the clock's epoch before any.
std::chrono::steady_clock::time_point LastPlayFirstFrameTime();

}  // namespace media_testing
