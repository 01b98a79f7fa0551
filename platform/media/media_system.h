// The layer's one instance: the table of open devices, the shared output and
// the notice sink. The layer's entry points (module/module_entry.h) hand
// every request to it through SendCommand (commands.cpp).
#pragma once

#include "platform/media/device.h"
#include "platform/media/notice_sink.h"
#include "platform/media/shared_output.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

namespace media {

class MediaSystem {
public:
    static MediaSystem& Instance();
    MediaSystem(OutputSettings settings, std::unique_ptr<Output> output);
    // Shuts down with the process: running plays are halted without notices.
    ~MediaSystem();

    // Notices go through post from now on.
    void Start(PostFunction post) { window_sink_.Start(post); }
    SharedOutput& output() { return output_; }
    // A sink in place of the window's, or nullptr for the window's again.
    void SetSink(NoticeSink* sink) { sink_.store(sink ? sink : &window_sink_); }

    // Window thread. Returns the new device's id.
    Result<MCIDEVICEID> Add(std::unique_ptr<WaveFile> file);
    Device* Find(MCIDEVICEID id);
    void Remove(MCIDEVICEID id);
    void RemoveAll();
    int DeviceCount();

private:
    PostingSink window_sink_;
    std::atomic<NoticeSink*> sink_{&window_sink_};
    SharedOutput output_;
    std::mutex devices_mutex_;
    std::map<MCIDEVICEID, std::unique_ptr<Device>> devices_;
    MCIDEVICEID last_id_ = 0;
};

// Carries out one request; the result as mciSendCommandA returns it.
MCIERROR SendCommand(MCIDEVICEID device, UINT command, DWORD_PTR flags, DWORD_PTR block);

}  // namespace media
