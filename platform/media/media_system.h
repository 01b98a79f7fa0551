// The layer's one instance: the table of open devices, the shared output,
// the notice sink and the failures a test has asked for. mciSendCommandA
// hands every request to it (commands.cpp); testing.h reaches into it.
#pragma once

#include "platform/media/device.h"
#include "platform/media/notice_sink.h"
#include "platform/media/shared_output.h"

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>

namespace media {

// The requests a test can make fail.
enum class FailingRequest { Open, TimeFormat, Play, Stop, Close, Count };

class MediaSystem {
public:
    static MediaSystem& Instance();
    explicit MediaSystem(OutputSettings settings);
    // Shuts down with the process: running plays are halted without notices.
    ~MediaSystem();

    SharedOutput& output() { return output_; }
    NoticeSink& sink() { return *sink_.load(); }
    void SetSink(NoticeSink* sink) { sink_.store(sink ? sink : &WindowNoticeSink()); }

    // Takes one pending failure of that request, if a test asked for one.
    bool TakeFailure(FailingRequest request);
    void FailNext(FailingRequest request, int count);
    void ClearFailures();

    // Window thread. Returns the new device's id.
    Result<MCIDEVICEID> Add(std::unique_ptr<WaveFile> file);
    Device* Find(MCIDEVICEID id);
    void Remove(MCIDEVICEID id);
    int DeviceCount();

private:
    std::atomic<NoticeSink*> sink_{&WindowNoticeSink()};
    std::array<std::atomic<int>, static_cast<std::size_t>(FailingRequest::Count)> failures_{};
    SharedOutput output_;
    std::mutex devices_mutex_;
    std::map<MCIDEVICEID, std::unique_ptr<Device>> devices_;
    MCIDEVICEID last_id_ = 0;
};

}  // namespace media
