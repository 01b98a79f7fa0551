// Hooks for the tests of this layer and of its callers, and for benchmarks,
// in the layer's linked-in form only (linked/linked_media.cpp): make one
// request fail, record the requests made, record notices instead of posting
// them, play into an output the test pulls from, look at the shared output.
// Nothing of the program calls these, and the module carries none of them.
#pragma once

#include "platform/media/mci.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace media_testing {

// What a request made to fail returns.
inline constexpr MCIERROR MCIERR_INJECTED_FAILURE = MCIERR_CUSTOM_DRIVER_BASE + 2;

enum class Request { Open, TimeFormat, Play, Stop, Close };

// The next count requests of that kind return MCIERR_INJECTED_FAILURE and
// never reach the layer (a failed stop leaves the device playing, a failed
// close leaves it open). TimeFormat is MCI_SET with MCI_SET_TIME_FORMAT.
void FailNext(Request request, int count = 1);
void ClearFailures();

// One request as it was sent: the command, its flags and the fields of its
// block at that moment (those its kind of block lacks stay zero), which
// block it was, and what it returned.
struct SentRequest {
    MCIDEVICEID device = 0;
    UINT command = 0;
    DWORD_PTR flags = 0;
    const void* block = nullptr;
    DWORD_PTR callback = 0;
    MCIDEVICEID open_device = 0;  // MCI_OPEN: wDeviceID as sent
    std::string device_type;      // MCI_OPEN; "(null)" for none
    std::string element;
    std::string alias;
    DWORD time_format = 0;  // MCI_SET
    DWORD from = 0;         // MCI_PLAY
    DWORD to = 0;
    MCIERROR result = 0;
    MCIDEVICEID opened = 0;  // MCI_OPEN: the id a successful open wrote back
};

// While one lives, every request is recorded, failed ones included. Only one lives at a time.
class RequestRecorder {
public:
    RequestRecorder();
    ~RequestRecorder();
    RequestRecorder(const RequestRecorder&) = delete;
    RequestRecorder& operator=(const RequestRecorder&) = delete;
    std::vector<SentRequest> requests() const;
};

struct Notice {
    HWND window;
    WPARAM code;
    LPARAM device;
    // The frames a PulledOutput had played when the notice was posted; 0 without one.
    std::size_t heard = 0;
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
// Closes every device still open, as a close of each would: for the end of a
// test, so that the next finds the layer as new.
void CloseAllDevices();

struct OutputFormat {
    int rate = 0;
    int channels = 0;
};

// While one lives, the layer plays into it instead of SDL: an output with no
// thread of its own, which plays only what the test pulls, a buffer at a
// time as a device would, and keeps it. Only one lives at a time.
class PulledOutput {
public:
    // sink_channels: the sink's own layout as the output reports it; 0 for a
    // sink that does not say, where the output takes the first file's.
    // holds_frames: 0 for an output that plays every buffer whole, silence
    // and all, as SDL's device does; otherwise one that plays only sound and
    // holds up to this many frames before they are heard, as a sound
    // server's stream does.
    explicit PulledOutput(int sink_channels = 0, std::size_t buffer_frames = 1024, std::size_t holds_frames = 0);
    ~PulledOutput();
    PulledOutput(const PulledOutput&) = delete;
    PulledOutput& operator=(const PulledOutput&) = delete;

    // Pulls whatever the decoders have ready until done() holds, waiting for
    // them (not for the clock) when nothing is; false if they stay stuck for
    // timeout_ms.
    bool PullUntil(const std::function<bool()>& done, int timeout_ms = 10000);
    // Pulls until every stream queued has played out or been cut.
    bool PullUntilIdle(int timeout_ms = 10000);
    // Pulls what is ready now, at most max_frames; the frames pulled.
    std::size_t PullReady(std::size_t max_frames);
    // Pulls frames as a device that keeps its own time would: silence for whatever is not ready.
    void Pull(std::size_t frames);
    // For an output that holds: waits, playing nothing, until it holds at
    // least frames (the decoders fill it as they supply); false if it does
    // not within timeout_ms.
    bool AwaitHeld(std::size_t frames, int timeout_ms = 10000);

    // Opens fail while refused, as on a machine without sound output.
    void Refuse(bool refuse);
    // The output goes as an unplugged device does.
    void Lose();
    bool open() const;
    int opens() const;
    // The latest open's format, and every sample pulled since.
    OutputFormat format() const;
    std::vector<float> samples() const;
    // For an output that holds: frames heard since the open, frames held
    // unheard now, and how often what it held was dropped.
    std::size_t heard() const;
    std::size_t held() const;
    int flushes() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// How much of a stream is still to be heard, the output's hold included,
// when its play is handed over (its notice posted), for an output that
// holds; while the output is open.
std::size_t HeardHandoverFrames();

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
