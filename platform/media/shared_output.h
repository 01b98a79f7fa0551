// The one sound output all devices play through, fed from a list of streams
// taken one after another, so that a stream appended while the one before it
// is still playing out follows it with no silence between.
//
// Threads: Hold, Append, Cut and the rest are called from the window thread
// and the decoders; Fill runs on the output's thread (output.h) and takes no
// lock, allocates nothing and, once anything has sounded, waits for nobody:
// the list it reads is replaced whole, and an old list is dropped only once
// no fill still reads it. A
// keeper thread closes the output once nothing has been held or played for
// idle_close_ms, and sleeps without waking while nothing can become idle
// (the output closed or held, or a play not yet handed over).
//
// Blocking: Hold waits while the output opens (tens of milliseconds) when it
// is closed. Append and Cut wait at most for a fill in progress to end.
// Nothing here waits on a decoder.
#pragma once

#include "platform/media/error.h"
#include "platform/media/frame_format.h"
#include "platform/media/output.h"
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
    // How far ahead of the output a stream's decoder may run. A decoder can
    // be kept off the processor for tens of milliseconds on a busy machine;
    // seconds of sound between them outlast that many times over.
    int lead_ms = 2000;
    // How much of the lead is played before the decoders are woken to top it
    // up: once a second, with a second still in hand when they are.
    int refill_ms = 1000;
    // How much a play that starts from silence decodes before it is heard:
    // enough to ride out a decoder kept from the processor for a moment,
    // little enough that a key press is still heard at once.
    int prime_ms = 100;
    // How many output buffers of a stream are left when its play is handed
    // over (its notice posted): the time the next file has to be queued, and
    // about how early the notice comes before the file's end is heard.
    int handover_buffers = 1;
    // The same for an output that plays only sound and holds it until it is
    // heard: how much of the stream is still to be heard, what the output
    // holds included, when its play is handed over. The output asks for
    // frames about every 23 ms, so the notice comes between this and 23 ms
    // less before the end is heard; the window follows it by a few
    // milliseconds, and the next file's first frames must reach the output
    // before what it holds runs out.
    int heard_handover_ms = 70;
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

class SharedOutput final : private OutputSource {
public:
    SharedOutput(OutputSettings settings, std::unique_ptr<Output> output);
    ~SharedOutput();
    SharedOutput(const SharedOutput&) = delete;
    SharedOutput& operator=(const SharedOutput&) = delete;

    // Closes the present output and plays through this one from the next hold on.
    void Replace(std::unique_ptr<Output> output);

    // Opens the output if it is closed (or lost), in a format that suits a
    // file of this format, and keeps it open while the hold lives. NoOutput
    // when the system has no sound output.
    Result<OutputHold> Hold(FrameFormat file_format);
    // The output's format; valid while something holds it.
    FrameFormat format() const;
    std::size_t lead_frames() const;
    std::size_t refill_frames() const;
    // Frames still to be taken from a stream when its play is handed over.
    std::size_t handover_frames() const;

    // Queues a stream in the output's format behind every stream queued
    // before, which it records as its stream's ahead.
    void Append(std::shared_ptr<Stream> stream);
    // A decoder has handed its play over: the keeper, which sleeps while a
    // play is still to be handed over, looks again.
    void HandedOver();
    // A decoder has put frames into its stream: an output that plays only
    // sound and came short at its last fill is kicked to fill again.
    void Supplied();
    // Frames still to be heard of what the output was last given, beyond the
    // streams' rings; 0 for an output that plays every fill as it comes.
    std::size_t unheard_frames() const { return unheard_.load(std::memory_order_acquire); }
    // How much a stream that starts from silence has queued before it starts.
    std::size_t prime_frames() const { return prime_frames_.load(std::memory_order_relaxed); }
    // Takes a stream off the output; when this returns, none of its frames is
    // handed on, and what the output held of it (and of anything before it)
    // is dropped.
    void Cut(Stream& stream);
    // A stream still on the output that has not been handed over.
    bool HasUnfinishedStream();
    // Bumped whenever a decoder should look again: the output has played a
    // refill's worth of the lead, or come within a complete stream's
    // handover, a stream was cut, the output closed. Decoders wait on it.
    std::atomic<std::uint32_t>& progress() { return progress_; }
    void Nudge();
    // Something a test that pulls at its own pace may be waiting for has
    // happened: frames supplied, a notice posted. AwaitChange returns once
    // changes() has moved past seen, false after timeout_ms.
    void Changed();
    std::uint64_t changes() const;
    bool AwaitChange(std::uint64_t seen, int timeout_ms) const;

    // For tests and shutdown: closes the output now, cutting whatever plays.
    void CloseNow();
    bool IsOpen();
    // Every stream queued has been taken whole or cut.
    bool Idle();
    // Waits until Idle; false on timeout.
    bool WaitUntilIdle(int timeout_ms);
    void SetIdleCloseMs(int ms);
    std::int64_t last_first_taken_ticks() const { return last_first_taken_ticks_.load(); }

private:
    friend class OutputHold;
    struct StreamList {
        std::vector<std::shared_ptr<Stream>> streams;
    };

    std::size_t Fill(float* out, std::size_t frames, std::size_t held) override;
    void NudgeIfHandoverNear(const StreamList& list);
    std::size_t Ready() const override;
    Status OpenLocked(FrameFormat file_format);
    void CloseLocked();
    void Release();
    bool IdleLocked();
    bool UnfinishedLocked() const;
    bool AwaitingHandoverLocked() const;
    void Publish(std::vector<std::shared_ptr<Stream>> streams);
    void AwaitFillPassed();
    void AwaitFirstPlay(std::size_t frames);
    bool NeedsRefill(const StreamList& list) const;
    void KeeperLoop();

    OutputSettings settings_;
    mutable std::mutex mutex_;  // the output, its state, holds, the list's owner, the keeper's clock
    std::condition_variable keeper_wake_;
    std::unique_ptr<Output> output_;
    bool open_ = false;
    // Output thread: the next fill is the first since the output opened.
    bool first_fill_ = false;
    // The output plays only sound; set with the format, before any fill.
    bool sound_only_ = false;
    // Output thread: what the output held after the last fill, unheard.
    std::atomic<std::size_t> unheard_{0};
    // The last fill of an output that plays only sound came short.
    std::atomic<bool> kick_wanted_{false};
    FrameFormat format_;
    std::size_t lead_frames_ = 0;  // these set with the format, before any fill
    std::size_t refill_frames_ = 0;
    std::size_t handover_frames_ = 0;
    std::atomic<std::size_t> prime_frames_{0};
    // Output thread: the last fill ended with sound, so that a stream taken
    // next follows straight on.
    mutable bool was_sounding_ = false;
    int holds_ = 0;
    std::uint64_t appended_ = 0;  // streams appended since the output was made, for the keeper
    bool stopping_ = false;
    // The list the fills read, and its owner. A fill in progress holds
    // fill_epoch_ odd; a list replaced is dropped once the epoch has moved on.
    std::unique_ptr<StreamList> list_owner_;
    std::atomic<const StreamList*> list_{nullptr};
    mutable std::atomic<std::uint32_t> fill_epoch_{0};
    std::atomic<std::int64_t> last_first_taken_ticks_{0};
    std::atomic<std::uint32_t> progress_{0};
    mutable std::mutex change_mutex_;
    mutable std::condition_variable change_;
    std::uint64_t changes_ = 0;  // change_mutex_
    std::thread keeper_;
};

}  // namespace media
