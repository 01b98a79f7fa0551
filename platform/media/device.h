// One open waveaudio device: a wave file, its play position and time format,
// and at most one play running on a decoder thread of its own.
//
// Threads: every member is called from the window thread. A play's decoder
// thread reads the file (the window thread leaves it alone until the play has
// been halted and its decoder has ended) and posts the play's end notice.
//
// A halt waits for the decoder to end, but not for ever: a decoder held in a
// read of the file that does not return (a file on a share whose server has
// stopped answering) is let go after a second, with what it works with (the
// file, the notice's state, the stream) shared, so that the window does not
// wait on the share. The file is the decoder's until the read returns and it
// ends: a play asked of the device meanwhile fails as a read of the file does.
//
// The notice: whoever ends a play first (the decoder once the output is
// within its handover of the file's last frame, or Stop, Play or the
// destructor before that) takes the pending notice under notice_mutex_ and
// posts it, so exactly one is posted and none after Stop has returned. A play
// handed over plays out; one stopped before that falls silent.
#pragma once

#include "platform/media/converter.h"
#include "platform/media/mci.h"
#include "platform/media/notice_sink.h"
#include "platform/media/shared_output.h"
#include "platform/media/wave_file.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace media {

struct PlayRange {
    std::optional<DWORD> from;  // in the device's time format
    std::optional<DWORD> to;
};

class Device {
public:
    // sink: where notices go, read at each notice.
    Device(MCIDEVICEID id, std::unique_ptr<WaveFile> file, SharedOutput& output, const std::atomic<NoticeSink*>& sink);
    // Halts a running play as a close does: its pending notice is posted as aborted.
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    FrameFormat file_format() const { return file_->format(); }
    Status SetTimeFormat(DWORD format);
    // notify: the window for the end notice, or null for none. wait: return
    // only once the whole file has been handed to the output.
    Status Play(PlayRange range, HWND notify, bool wait);
    // Silences the device at once, unless its play has already handed over its
    // last frame, which then plays out.
    void Stop();

private:
    struct Notice;
    struct Run;
    Result<std::uint64_t> ToFrames(DWORD value) const;
    void Halt(WPARAM code);
    // The decoder's side: it touches nothing of the device itself, which may
    // be gone by the time a read that was held returns.
    static void Decode(Run& run);
    static bool PushAll(Run& run, const float* frames, std::size_t count);
    static std::size_t Room(Run& run);
    static bool AwaitHandover(Run& run);
    static void Post(const Run& run, WPARAM code);

    const MCIDEVICEID id_;
    std::shared_ptr<WaveFile> file_;
    SharedOutput& output_;
    const std::atomic<NoticeSink*>& sink_;
    DWORD time_format_ = MCI_FORMAT_MILLISECONDS;
    std::uint64_t position_ = 0;
    std::shared_ptr<Run> run_;
    // A halted play whose decoder was let go in a read of the file.
    std::shared_ptr<Run> held_;
    std::shared_ptr<Notice> notice_;
};

}  // namespace media
