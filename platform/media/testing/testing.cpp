#include "platform/media/testing.h"

#include "platform/media/media_system.h"
#include "platform/media/testing/capture_output.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace media_testing {

namespace {

media::MediaSystem& System() { return media::MediaSystem::Instance(); }

// The PulledOutput's capture while one lives.
std::atomic<media::CaptureOutput*> pulled_capture{nullptr};

OutputFormat Of(media::FrameFormat format) { return OutputFormat{format.rate, format.channels}; }

}  // namespace

struct NoticeRecorder::State final : media::NoticeSink {
    void Post(HWND window, WPARAM code, LPARAM device) override {
        {
            std::lock_guard lock(mutex);
            media::CaptureOutput* capture = pulled_capture.load();
            notices.push_back(Notice{window, code, device, capture ? capture->heard() : 0});
        }
        arrived.notify_all();
    }

    mutable std::mutex mutex;
    mutable std::condition_variable arrived;
    std::vector<Notice> notices;
};

NoticeRecorder::NoticeRecorder() : state_(std::make_unique<State>()) { System().SetSink(state_.get()); }

NoticeRecorder::~NoticeRecorder() { System().SetSink(nullptr); }

std::vector<Notice> NoticeRecorder::notices() const {
    std::lock_guard lock(state_->mutex);
    return state_->notices;
}

bool NoticeRecorder::WaitFor(std::size_t count, int timeout_ms) const {
    std::unique_lock lock(state_->mutex);
    return state_->arrived.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                                    [&] { return state_->notices.size() >= count; });
}

struct PulledOutput::State {
    media::CaptureOutput* capture = nullptr;  // owned by the shared output
};

PulledOutput::PulledOutput(int sink_channels, std::size_t buffer_frames, std::size_t holds_frames)
    : state_(std::make_unique<State>()) {
    auto capture = std::make_unique<media::CaptureOutput>(sink_channels, buffer_frames, holds_frames);
    state_->capture = capture.get();
    pulled_capture.store(capture.get());
    System().output().Replace(std::move(capture));
}

PulledOutput::~PulledOutput() {
    pulled_capture.store(nullptr);
    System().output().Replace(media::MakeSystemOutput());
}

bool PulledOutput::PullUntil(const std::function<bool()>& done, int timeout_ms) {
    media::SharedOutput& output = System().output();
    for (;;) {
        // Read before looking, so that a change made meanwhile is not missed.
        const std::uint64_t seen = output.changes();
        if (done()) return true;
        if (PullReady(state_->capture->buffer_frames()) > 0) continue;
        if (!output.AwaitChange(seen, timeout_ms)) return done();
    }
}

bool PulledOutput::AwaitHeld(std::size_t frames, int timeout_ms) {
    media::SharedOutput& output = System().output();
    for (;;) {
        const std::uint64_t seen = output.changes();
        if (state_->capture->held() >= frames) return true;
        if (!output.AwaitChange(seen, timeout_ms)) return state_->capture->held() >= frames;
    }
}

bool PulledOutput::PullUntilIdle(int timeout_ms) {
    return PullUntil([] { return System().output().Idle(); }, timeout_ms);
}

std::size_t PulledOutput::PullReady(std::size_t max_frames) { return state_->capture->PullReady(max_frames); }

void PulledOutput::Pull(std::size_t frames) { state_->capture->Pull(frames); }

void PulledOutput::Refuse(bool refuse) { state_->capture->Refuse(refuse); }

void PulledOutput::Lose() { state_->capture->Lose(); }

bool PulledOutput::open() const { return state_->capture->open(); }

int PulledOutput::opens() const { return state_->capture->opens(); }

OutputFormat PulledOutput::format() const { return Of(state_->capture->format()); }

std::vector<float> PulledOutput::samples() const { return state_->capture->samples(); }

std::size_t PulledOutput::heard() const { return state_->capture->heard(); }

std::size_t PulledOutput::held() const { return state_->capture->held(); }

int PulledOutput::flushes() const { return state_->capture->flushes(); }

std::size_t HeardHandoverFrames() { return System().output().handover_frames(); }

int OpenDeviceCount() { return System().DeviceCount(); }

void CloseAllDevices() { System().RemoveAll(); }

OutputFormat CurrentOutputFormat() {
    if (!System().output().IsOpen()) return {};
    return Of(System().output().format());
}

bool OutputIsOpen() { return System().output().IsOpen(); }

void CloseOutput() { System().output().CloseNow(); }

bool WaitUntilOutputIdle(int timeout_ms) { return System().output().WaitUntilIdle(timeout_ms); }

void SetOutputIdleCloseMs(int ms) { System().output().SetIdleCloseMs(ms); }

std::chrono::steady_clock::time_point LastPlayFirstFrameTime() {
    std::int64_t ticks = System().output().last_first_taken_ticks();
    return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(ticks));
}

}  // namespace media_testing
