#include "platform/media/device.h"

#include "platform/media/decode_range.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <system_error>

namespace media {

namespace {

// A decoder kept waiting is heard once the lead runs out; it asks for a
// larger share of the processor than the programs around it.
constexpr int decoder_nice = -10;

// Where the system grants it without special rights (a nice limit, or
// root); where it refuses, the decoder runs as it was, on the lead alone.
void RaiseDecoderPriority() {
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), decoder_nice) != 0) return;
}

// How long a halt waits for the decoder before it lets it go. A decoder
// that is not held in a read ends within a buffer's decoding of the halt.
constexpr auto decoder_let_go = std::chrono::seconds(1);

}  // namespace

// Whoever ends a play first takes the pending notice under the mutex.
struct Device::Notice {
    std::mutex mutex;
    bool pending = false;   // mutex
    HWND window = nullptr;  // mutex
};

struct Device::Run {
    MCIDEVICEID id = 0;
    std::shared_ptr<WaveFile> file;
    SharedOutput* output = nullptr;
    const std::atomic<NoticeSink*>* sink = nullptr;
    std::shared_ptr<Notice> notice;
    std::shared_ptr<Stream> stream;
    std::unique_ptr<Converter> converter;
    std::uint64_t from = 0;
    std::uint64_t to = 0;
    FrameFormat out;
    std::size_t lead_frames = 0;
    std::atomic<bool> cancelled{false};
    std::thread thread;

    std::mutex end_mutex;
    std::condition_variable end_changed;
    bool ended = false;  // end_mutex

    bool Stopped() const {
        return cancelled.load(std::memory_order_acquire) || stream->cut.load(std::memory_order_acquire);
    }
    void End() {
        {
            std::lock_guard lock(end_mutex);
            ended = true;
        }
        end_changed.notify_all();
    }
    bool AwaitEnd(std::chrono::milliseconds time) {
        std::unique_lock lock(end_mutex);
        return end_changed.wait_for(lock, time, [this] { return ended; });
    }
};

Device::Device(MCIDEVICEID id, std::unique_ptr<WaveFile> file, SharedOutput& output,
               const std::atomic<NoticeSink*>& sink)
    : id_(id), file_(std::move(file)), output_(output), sink_(sink), notice_(std::make_shared<Notice>()) {}

Device::~Device() { Halt(MCI_NOTIFY_ABORTED); }

Status Device::SetTimeFormat(DWORD format) {
    if (format != MCI_FORMAT_MILLISECONDS && format != MCI_FORMAT_SAMPLES) return Error{ErrorKind::BadTimeFormat};
    time_format_ = format;
    return {};
}

Result<std::uint64_t> Device::ToFrames(DWORD value) const {
    std::uint64_t frames = value;
    if (time_format_ == MCI_FORMAT_MILLISECONDS) frames = frames * static_cast<std::uint64_t>(file_->sample_rate()) / 1000;
    if (frames > file_->frames()) return Error{ErrorKind::OutOfRange};
    return frames;
}

Status Device::Play(PlayRange range, HWND notify, bool wait) {
    Halt(notify ? MCI_NOTIFY_SUPERSEDED : MCI_NOTIFY_ABORTED);
    // A decoder let go may only have been slow: it is given the same time again.
    if (held_) {
        if (!held_->AwaitEnd(decoder_let_go)) return Error{ErrorKind::FileUnreadable};
        held_.reset();
    }
    Result<std::uint64_t> from = range.from ? ToFrames(*range.from) : Result<std::uint64_t>(position_);
    Result<std::uint64_t> to = range.to ? ToFrames(*range.to) : Result<std::uint64_t>(file_->frames());
    if (!from.ok()) return from.error();
    if (!to.ok()) return to.error();
    if (to.value() < from.value()) return Error{ErrorKind::OutOfRange};
    if (output_.HasUnfinishedStream()) return Error{ErrorKind::OutputBusy};

    Result<OutputHold> hold = output_.Hold(file_format());
    if (!hold.ok()) return hold.error();
    FrameFormat out = output_.format();
    Result<std::unique_ptr<Converter>> converter = Converter::Create(file_format(), out, to.value() - from.value());
    if (!converter.ok()) return converter.error();
    if (Status sought = file_->Seek(from.value()); !sought.ok()) return sought;

    auto run = std::make_shared<Run>();
    run->id = id_;
    run->file = file_;
    run->output = &output_;
    run->sink = &sink_;
    run->notice = notice_;
    run->lead_frames = output_.lead_frames();
    // A short play needs no more room than its own frames (a little over,
    // for the rounding of a rate change), and is made the faster for it.
    const std::uint64_t play_frames =
        (to.value() - from.value()) * static_cast<std::uint64_t>(out.rate) / static_cast<std::uint64_t>(file_->sample_rate()) + 64;
    run->stream = std::make_shared<Stream>(out.channels, static_cast<std::size_t>(std::min<std::uint64_t>(run->lead_frames, play_frames)));
    run->converter = std::move(converter.value());
    run->from = from.value();
    run->to = to.value();
    run->out = out;
    {
        std::lock_guard lock(notice_->mutex);
        notice_->pending = notify != nullptr;
        notice_->window = notify;
    }
    output_.Append(run->stream);
    try {
        run->thread = std::thread([run] {
            Decode(*run);
            run->End();
        });
    } catch (const std::system_error&) {
        output_.Cut(*run->stream);
        std::lock_guard lock(notice_->mutex);
        notice_->pending = false;
        return Error{ErrorKind::Internal};
    }
    run_ = std::move(run);
    if (wait) run_->thread.join();
    return {};
}

void Device::Stop() { Halt(MCI_NOTIFY_ABORTED); }

// Ends the running play; code is the notice it gets if it has not had one.
void Device::Halt(WPARAM code) {
    if (!run_) return;
    Run& run = *run_;
    bool finished = false;
    {
        std::lock_guard lock(notice_->mutex);
        finished = run.stream->handed_over.load(std::memory_order_acquire);
        run.cancelled.store(true, std::memory_order_release);
        // A play that has handed over its last frame plays out; anything else falls silent now.
        if (!finished) output_.Cut(*run.stream);
        if (notice_->pending) {
            notice_->pending = false;
            Post(run, code);
        }
    }
    output_.Nudge();
    if (run.thread.joinable()) {
        if (run.AwaitEnd(decoder_let_go)) {
            run.thread.join();
        } else {
            run.thread.detach();
            held_ = run_;
        }
    }
    std::uint64_t heard = run.stream->consumed.load(std::memory_order_acquire) *
                          static_cast<std::uint64_t>(file_->sample_rate()) / static_cast<std::uint64_t>(run.out.rate);
    position_ = finished ? run.to : std::min(run.to, run.from + heard);
    run_.reset();
}

// Decoder thread: reads the play's range block by block, converts it and
// hands it to the stream as the output makes room.
void Device::Decode(Run& run) {
    RaiseDecoderPriority();
    DecodeEnd end = DecodeRange(*run.file, *run.converter, run.to - run.from,
                                [&run](const float* frames, std::size_t count) { return PushAll(run, frames, count); });
    bool failed = end == DecodeEnd::ReadFailed;
    bool pushed = end != DecodeEnd::Stopped;
    // A finished stream holds on to none before it, or a long queue would keep them all.
    run.stream->ahead.clear();
    run.stream->complete.store(true, std::memory_order_release);
    run.stream->primed.store(true, std::memory_order_release);
    run.output->Supplied();
    if (pushed && !failed) pushed = AwaitHandover(run);

    {
        std::lock_guard lock(run.notice->mutex);
        if (run.cancelled.load(std::memory_order_acquire)) return;
        failed = failed || !pushed;
        // The notice goes out before the last frames are let go, so that
        // no output, however fast it pulls, plays them out ahead of it. A
        // stop that the notice brings waits for this lock, and so finds the
        // play handed over and lets its end be heard.
        if (run.notice->pending) {
            run.notice->pending = false;
            Post(run, failed ? MCI_NOTIFY_FAILURE : MCI_NOTIFY_SUCCESSFUL);
        }
        run.stream->handed_over.store(true, std::memory_order_release);
    }
    run.output->HandedOver();
}

// Waits until what is still to be heard of the stream (its ring, and what
// the output holds unheard) is within the handover: late enough that the
// file's end is heard within a buffer or two of its notice, early enough
// that the next file is queued before the output runs dry. False when the
// play was stopped meanwhile.
bool Device::AwaitHandover(Run& run) {
    SharedOutput& output = *run.output;
    const std::size_t handover = output.handover_frames();
    for (;;) {
        std::uint32_t seen = output.progress().load(std::memory_order_acquire);
        if (run.Stopped()) return false;
        if (run.stream->ring.Available() + output.unheard_frames() <= handover) return true;
        output.progress().wait(seen, std::memory_order_acquire);
    }
}

// How many frames the decoder may still queue: the lead less what waits
// ahead of the callback, in this stream and in those queued before it.
std::size_t Device::Room(Run& run) {
    std::erase_if(run.stream->ahead, [](const std::shared_ptr<Stream>& s) { return s->Gone(); });
    std::size_t queued = run.stream->ring.Available();
    for (const auto& before : run.stream->ahead) queued += before->ring.Available();
    return std::min(run.stream->ring.Free(), queued >= run.lead_frames ? 0 : run.lead_frames - queued);
}

// Hands frames to the stream as the lead allows; false when the play was
// stopped meanwhile. Once the lead is full the decoder waits until a refill's
// worth of it has played (the output nudges it then), not for every buffer.
bool Device::PushAll(Run& run, const float* frames, std::size_t total) {
    SharedOutput& output = *run.output;
    const std::size_t channels = static_cast<std::size_t>(run.out.channels);
    std::size_t done = 0;
    while (done < total) {
        std::uint32_t seen = output.progress().load(std::memory_order_acquire);
        if (run.Stopped()) return false;
        const std::size_t room = Room(run);
        if (room > 0) {
            done += run.stream->ring.Push(frames + done * channels, std::min(total - done, room));
            if (run.stream->ring.Available() >= output.prime_frames()) {
                run.stream->primed.store(true, std::memory_order_release);
            }
            output.Supplied();
            continue;
        }
        output.progress().wait(seen, std::memory_order_acquire);
    }
    return !run.Stopped();
}

// Under the notice's mutex.
void Device::Post(const Run& run, WPARAM code) {
    run.sink->load()->Post(run.notice->window, code, static_cast<LPARAM>(run.id));
}

}  // namespace media
