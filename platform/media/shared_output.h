// The one sound output all devices play through: an SDL2 audio device fed
// from a queue of streams, one after another, so that a stream appended while
// the one before it is still playing out follows it with no silence between.
//
// Threads: Hold, Append and Cut are called from the window thread; the SDL
// callback runs on SDL's audio thread and only takes frames; a keeper thread
// closes the device once nothing has been held or played for idle_close_ms,
// and sleeps without waking while the device is closed.
//
// Blocking: Hold waits while the device opens (tens of milliseconds) when it
// is closed, and while the keeper is closing it. Append and Cut wait only for
// the callback to leave the queue. Nothing here waits on a decoder.
#pragma once

#include "platform/media/converter.h"
#include "platform/media/error.h"
#include "platform/media/stream.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace media {

struct OutputSettings {
    int idle_close_ms = 1500;
    // How far ahead of the callback a stream's decoder may run.
    int lead_ms = 200;
    // How many callback buffers of a stream are left when its play is handed
    // over (its notice posted): the time the next file has to be queued, and
    // about how early the notice comes before the file's end is heard.
    int handover_buffers = 1;
};

class SharedOutput;

// Keeps the output open while it lives.
class OutputHold {
public:
    explicit OutputHold(SharedOutput* output) : output_(output) {}
    ~OutputHold();
    OutputHold(OutputHold&& other) noexcept : output_(other.output_) { other.output_ = nullptr; }
    OutputHold(const OutputHold&) = delete;
    OutputHold& operator=(const OutputHold&) = delete;

private:
    SharedOutput* output_;
};

class SharedOutput {
public:
    explicit SharedOutput(OutputSettings settings);
    ~SharedOutput();
    SharedOutput(const SharedOutput&) = delete;
    SharedOutput& operator=(const SharedOutput&) = delete;

    // Opens the device if it is closed, in a format that suits a file of this
    // format (at least 44.1 kHz and two channels), and keeps it open while
    // the hold lives. NoOutput when the system has no sound output.
    Result<OutputHold> Hold(FrameFormat file_format);
    // The device's format; valid while something holds it.
    FrameFormat format() const;
    std::size_t lead_frames() const;
    // Frames still to be taken from a stream when its play is handed over.
    std::size_t handover_frames() const;

    // Queues a stream in the output's format behind every stream queued
    // before, which it records as its stream's ahead.
    void Append(std::shared_ptr<Stream> stream);
    // Takes a stream off the output; when this returns, none of its frames is handed on.
    void Cut(Stream& stream);
    // A stream still on the output that has not been handed over.
    bool HasUnfinishedStream();
    // Bumped whenever a decoder should look again: the callback has taken the
    // queue down to half the lead, or a complete stream down to its handover,
    // a stream was cut, the device closed. Decoders wait on it.
    std::atomic<std::uint32_t>& progress() { return progress_; }
    void Nudge();

    // For tests and shutdown: closes the device now, cutting whatever plays.
    void CloseNow();
    bool IsOpen();
    // Waits until every queued stream has been taken by the callback.
    bool WaitUntilIdle(int timeout_ms);
    void SetIdleCloseMs(int ms);
    std::int64_t last_first_taken_ticks() const { return last_first_taken_ticks_.load(); }

private:
    friend class OutputHold;
    Status OpenDevice(FrameFormat file_format);
    void CloseDevice();
    void Release();
    bool IdleLocked();
    void Fill(float* out, int frames);
    void AwaitFirstFrames(std::unique_lock<std::mutex>& queue, std::size_t frames);
    std::size_t Queued() const;
    void KeeperLoop();
    static void Callback(void* self, std::uint8_t* bytes, int length);

    OutputSettings settings_;
    mutable std::mutex mutex_;  // device state, holds, the keeper's clock
    std::condition_variable keeper_wake_;
    std::uint32_t device_ = 0;  // SDL_AudioDeviceID, 0 when closed
    FrameFormat format_;
    std::size_t lead_frames_ = 0;  // these two set with the format, before the callback runs
    std::size_t handover_frames_ = 0;
    int holds_ = 0;
    bool stopping_ = false;
    // The queue, and the callback's pass over it: a stream cut or appended
    // under this lock is not half seen by the callback.
    std::mutex queue_mutex_;
    std::vector<std::shared_ptr<Stream>> streams_;
    bool priming_ = false;  // audio thread, once the device is open
    std::atomic<bool> closing_{false};
    std::atomic<std::int64_t> last_first_taken_ticks_{0};
    std::atomic<std::uint32_t> progress_{0};
    std::thread keeper_;
};

}  // namespace media
