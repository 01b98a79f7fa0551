#include "platform/media/testing.h"

#include "platform/media/media_system.h"

#include <condition_variable>
#include <mutex>

namespace media_testing {

namespace {

media::FailingRequest ToFailing(Request request) {
    switch (request) {
    case Request::Open: return media::FailingRequest::Open;
    case Request::TimeFormat: return media::FailingRequest::TimeFormat;
    case Request::Play: return media::FailingRequest::Play;
    case Request::Stop: return media::FailingRequest::Stop;
    case Request::Close: return media::FailingRequest::Close;
    }
    return media::FailingRequest::Open;
}

media::MediaSystem& System() { return media::MediaSystem::Instance(); }

}  // namespace

void FailNext(Request request, int count) { System().FailNext(ToFailing(request), count); }

void ClearFailures() { System().ClearFailures(); }

struct NoticeRecorder::State final : media::NoticeSink {
    void Post(HWND window, WPARAM code, LPARAM device) override {
        {
            std::lock_guard lock(mutex);
            notices.push_back(Notice{window, code, device});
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

int OpenDeviceCount() { return System().DeviceCount(); }

OutputFormat CurrentOutputFormat() {
    if (!System().output().IsOpen()) return {};
    media::FrameFormat format = System().output().format();
    return OutputFormat{format.rate, format.channels};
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
