#include "platform/media/shared_output.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <utility>

namespace media {

namespace {

using Clock = std::chrono::steady_clock;

// Below CD rate the output still runs at CD rate, so that a later file of a
// higher rate keeps its treble when it is converted into the running output.
constexpr int min_output_rate = 44100;
constexpr int min_output_channels = 2;
constexpr int max_output_channels = 8;

bool Gone(const std::shared_ptr<Stream>& s) { return s->Gone(); }

// Already heard, or ready to be.
bool Begun(const Stream& s) {
    return s.first_taken_ticks.load(std::memory_order_relaxed) != 0 || s.primed.load(std::memory_order_acquire);
}

// Nothing more of it is to be heard: cut, or complete with every frame taken.
bool PlayedOut(const std::shared_ptr<Stream>& s) {
    return s->Gone() || (s->complete.load(std::memory_order_acquire) && s->ring.Available() == 0);
}

std::size_t FramesOf(int rate, int ms) {
    return static_cast<std::size_t>(rate) * static_cast<std::size_t>(ms) / 1000;
}

}  // namespace

OutputHold::~OutputHold() {
    if (output_) output_->Release();
}

SharedOutput::SharedOutput(OutputSettings settings, std::unique_ptr<Output> output)
    : settings_(settings), output_(std::move(output)) {
    keeper_ = std::thread([this] { KeeperLoop(); });
}

SharedOutput::~SharedOutput() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    keeper_wake_.notify_all();
    keeper_.join();
    std::lock_guard lock(mutex_);
    if (open_) CloseLocked();
}

void SharedOutput::Replace(std::unique_ptr<Output> output) {
    std::lock_guard lock(mutex_);
    if (open_) CloseLocked();
    output_ = std::move(output);
}

Result<OutputHold> SharedOutput::Hold(FrameFormat file_format) {
    std::lock_guard lock(mutex_);
    // A new hold gets an output that is there, or none.
    if (open_ && output_->Lost()) CloseLocked();
    if (!open_) {
        if (Status opened = OpenLocked(file_format); !opened.ok()) return opened.error();
    }
    ++holds_;
    keeper_wake_.notify_all();
    return OutputHold(this);
}

void SharedOutput::Release() {
    {
        std::lock_guard lock(mutex_);
        --holds_;
    }
    keeper_wake_.notify_all();
}

FrameFormat SharedOutput::format() const {
    std::lock_guard lock(mutex_);
    return format_;
}

std::size_t SharedOutput::lead_frames() const {
    std::lock_guard lock(mutex_);
    return lead_frames_;
}

std::size_t SharedOutput::refill_frames() const {
    std::lock_guard lock(mutex_);
    return refill_frames_;
}

std::size_t SharedOutput::handover_frames() const {
    std::lock_guard lock(mutex_);
    return handover_frames_;
}

// The output opens in the file's rate (at least CD rate) and, where the sink
// does not say its own layout, the file's channel count within two to eight;
// every later file is converted to what it opened with.
Status SharedOutput::OpenLocked(FrameFormat file_format) {
    const FrameFormat wanted{std::max(file_format.rate, min_output_rate),
                             std::clamp(file_format.channels, min_output_channels, max_output_channels)};
    first_fill_ = true;  // before any fill can run
    Result<OpenedOutput> opened = output_->Open(wanted, *this);
    if (!opened.ok()) return opened.error();
    format_ = opened.value().format;
    sound_only_ = opened.value().plays_only_sound;
    // Such an output queues no silence ahead of the first play.
    first_fill_ = !sound_only_;
    unheard_.store(0, std::memory_order_relaxed);
    kick_wanted_.store(false, std::memory_order_relaxed);
    lead_frames_ = FramesOf(format_.rate, settings_.lead_ms);
    refill_frames_ = std::min(lead_frames_ / 2, FramesOf(format_.rate, settings_.refill_ms));
    handover_frames_ = sound_only_ ? FramesOf(format_.rate, settings_.heard_handover_ms)
                                   : opened.value().buffer_frames * static_cast<std::size_t>(settings_.handover_buffers);
    prime_frames_.store(std::min(lead_frames_, FramesOf(format_.rate, settings_.prime_ms)), std::memory_order_relaxed);
    was_sounding_ = false;
    open_ = true;
    output_->Start();
    return {};
}

void SharedOutput::CloseLocked() {
    output_->Close();
    open_ = false;
    if (list_owner_) {
        for (auto& stream : list_owner_->streams) stream->cut.store(true, std::memory_order_release);
    }
    // No fill runs any more, so the list goes at once.
    list_.store(nullptr);
    list_owner_.reset();
    Nudge();
}

// Replaces the list the fills read; the old one goes once no fill reads it.
void SharedOutput::Publish(std::vector<std::shared_ptr<Stream>> streams) {
    auto next = std::make_unique<StreamList>(StreamList{std::move(streams)});
    list_.store(next.get());
    AwaitFillPassed();
    list_owner_ = std::move(next);
}

// Returns once a fill that may have begun before the call has ended. Fills
// last microseconds; this waits only if one is under way.
void SharedOutput::AwaitFillPassed() {
    const std::uint32_t seen = fill_epoch_.load();
    if (seen % 2 == 0) return;
    while (fill_epoch_.load() == seen) fill_epoch_.wait(seen);
}

void SharedOutput::Append(std::shared_ptr<Stream> stream) {
    std::lock_guard lock(mutex_);
    if (!open_) {
        stream->cut.store(true, std::memory_order_release);
        Nudge();
        return;
    }
    std::vector<std::shared_ptr<Stream>> live;
    if (list_owner_) {
        std::copy_if(list_owner_->streams.begin(), list_owner_->streams.end(), std::back_inserter(live),
                     [](const std::shared_ptr<Stream>& s) { return !Gone(s); });
    }
    stream->ahead = live;
    live.push_back(std::move(stream));
    Publish(std::move(live));
    ++appended_;
}

void SharedOutput::Supplied() {
    // Only while the output waits for frames: at most once per decoder block
    // then, never while the rings are full. Before the change is told, so
    // that whoever waits for it finds the output filled.
    if (kick_wanted_.exchange(false, std::memory_order_acq_rel)) {
        std::lock_guard lock(mutex_);
        if (open_) output_->Kick();
    }
    Changed();
}

void SharedOutput::HandedOver() {
    Changed();
    keeper_wake_.notify_all();
}

void SharedOutput::Changed() {
    {
        std::lock_guard lock(change_mutex_);
        ++changes_;
    }
    change_.notify_all();
}

std::uint64_t SharedOutput::changes() const {
    std::lock_guard lock(change_mutex_);
    return changes_;
}

bool SharedOutput::AwaitChange(std::uint64_t seen, int timeout_ms) const {
    std::unique_lock lock(change_mutex_);
    return change_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] { return changes_ != seen; });
}

void SharedOutput::Cut(Stream& stream) {
    stream.cut.store(true, std::memory_order_release);
    AwaitFillPassed();
    // What the output holds of the stream would go on sounding for as long
    // as it holds; it is dropped, with the end of a stream handed over
    // before it, if any is left.
    if (stream.consumed.load(std::memory_order_acquire) > 0) {
        std::lock_guard lock(mutex_);
        if (open_ && sound_only_) output_->Flush();
    }
    Nudge();
    keeper_wake_.notify_all();
}

void SharedOutput::Nudge() {
    progress_.fetch_add(1, std::memory_order_release);
    progress_.notify_all();
}

bool SharedOutput::HasUnfinishedStream() {
    std::lock_guard lock(mutex_);
    return UnfinishedLocked();
}

bool SharedOutput::UnfinishedLocked() const {
    if (!open_ || !list_owner_) return false;
    return std::any_of(list_owner_->streams.begin(), list_owner_->streams.end(), [](const std::shared_ptr<Stream>& s) {
        return !Gone(s) && !s->handed_over.load(std::memory_order_acquire);
    });
}

// A stream whose play has not been handed over, though the output may have
// taken all of it: what it holds of the stream is still to be heard, and the
// stream stays on the list, where the fills find it and wake its decoder
// once the end is near. Dropped from the list, its notice waited for the
// keeper to close the output.
bool SharedOutput::AwaitingHandoverLocked() const {
    if (!open_ || !list_owner_) return false;
    return std::any_of(list_owner_->streams.begin(), list_owner_->streams.end(), [](const std::shared_ptr<Stream>& s) {
        return !s->cut.load(std::memory_order_acquire) && !s->handed_over.load(std::memory_order_acquire);
    });
}

void SharedOutput::CloseNow() {
    std::lock_guard lock(mutex_);
    if (open_) CloseLocked();
}

bool SharedOutput::IsOpen() {
    std::lock_guard lock(mutex_);
    return open_;
}

bool SharedOutput::Idle() {
    std::lock_guard lock(mutex_);
    return !open_ || !list_owner_ || std::all_of(list_owner_->streams.begin(), list_owner_->streams.end(), PlayedOut);
}

bool SharedOutput::WaitUntilIdle(int timeout_ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!Idle()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void SharedOutput::SetIdleCloseMs(int ms) {
    {
        std::lock_guard lock(mutex_);
        settings_.idle_close_ms = ms;
    }
    keeper_wake_.notify_all();
}

bool SharedOutput::IdleLocked() {
    if (holds_ > 0 || AwaitingHandoverLocked()) return false;
    if (!list_owner_) return true;
    if (!std::all_of(list_owner_->streams.begin(), list_owner_->streams.end(), PlayedOut)) return false;
    // What has played out holds its frames until the list lets it go.
    if (!list_owner_->streams.empty()) Publish({});
    return true;
}

// The keeper sleeps while the output is closed or held, or a play is still
// to be handed over (its decoder wakes the keeper then); otherwise it looks
// again after idle_close_ms, and closes the output once it has found it idle
// for that long with nothing appended since. Being woken early (by another
// play's handover, a cut) does not shorten that time.
void SharedOutput::KeeperLoop() {
    std::unique_lock lock(mutex_);
    std::optional<std::pair<Clock::time_point, std::uint64_t>> idle_since;  // and the appends then
    while (!stopping_) {
        if (!open_ || holds_ > 0 || AwaitingHandoverLocked()) {
            idle_since.reset();
            keeper_wake_.wait(lock);
            continue;
        }
        keeper_wake_.wait_for(lock, std::chrono::milliseconds(std::max(1, settings_.idle_close_ms)));
        if (stopping_ || !open_) continue;
        if (!IdleLocked()) {
            idle_since.reset();
        } else if (!idle_since || idle_since->second != appended_) {
            idle_since.emplace(Clock::now(), appended_);
        } else if (Clock::now() - idle_since->first >= std::chrono::milliseconds(settings_.idle_close_ms)) {
            CloseLocked();
            idle_since.reset();
        }
    }
}

// Output thread. Takes frames from the streams in list order; a stream that
// is complete and empty hands over to the next in the same buffer, which is
// what makes consecutive files gapless. The sound it gives is a prefix of
// the buffer: it stops at the first stream whose decoder is behind.
std::size_t SharedOutput::Fill(float* out, std::size_t frames, std::size_t held) {
    if (first_fill_) AwaitFirstPlay(frames);
    // Set before the rings are read, so that frames pushed while this fill
    // looks are not left waiting for the output's next request.
    if (sound_only_) kick_wanted_.store(true, std::memory_order_release);
    fill_epoch_.fetch_add(1);
    const StreamList* list = list_.load();
    const std::size_t channels = static_cast<std::size_t>(format_.channels);
    std::size_t left = frames;
    const std::size_t count = list ? list->streams.size() : 0;
    // Sound the output still holds runs straight on into what comes next.
    const bool sounding = was_sounding_ || held > 0;
    for (std::size_t i = 0; i < count && left > 0; ++i) {
        Stream* stream = list->streams[i].get();
        if (stream->Gone()) continue;
        const bool follows_on = sounding || left < frames;
        if (!follows_on && !Begun(*stream)) break;
        const bool complete = stream->complete.load(std::memory_order_acquire);
        const std::size_t taken = stream->ring.Pop(out, left);
        if (taken > 0) {
            if (stream->first_taken_ticks.load(std::memory_order_relaxed) == 0) {
                const std::int64_t now = Clock::now().time_since_epoch().count();
                stream->first_taken_ticks.store(now, std::memory_order_relaxed);
                last_first_taken_ticks_.store(now, std::memory_order_relaxed);
            }
            stream->consumed.fetch_add(taken, std::memory_order_release);
            out += taken * channels;
            left -= taken;
        }
        if (!complete) break;  // the decoder is behind: what is left of the buffer stays silent
        if (stream->ring.Available() > 0) break;
        stream->drained.store(true, std::memory_order_release);
    }
    std::memset(out, 0, left * channels * sizeof(float));
    was_sounding_ = left == 0;
    if (sound_only_) {
        unheard_.store(held + (frames - left), std::memory_order_release);
        if (left == 0) kick_wanted_.store(false, std::memory_order_release);
    }
    const bool refill = list && NeedsRefill(*list);
    if (list) NudgeIfHandoverNear(*list);
    fill_epoch_.fetch_add(1);
    fill_epoch_.notify_all();
    if (refill) Nudge();
    return frames - left;
}

// Output thread: wakes the decoder of a complete stream not yet handed over
// once what is still to be heard of it, in its ring and held by the output,
// is within the handover. Only the stream sounding now counts, or one taken
// whole whose end the output still holds: one queued behind the stream
// sounding has the rest of that one to be heard first.
void SharedOutput::NudgeIfHandoverNear(const StreamList& list) {
    const std::size_t unheard = unheard_.load(std::memory_order_relaxed);
    for (const auto& stream : list.streams) {
        if (stream->cut.load(std::memory_order_acquire)) continue;
        const bool drained = stream->drained.load(std::memory_order_acquire);
        if (stream->complete.load(std::memory_order_acquire) && !stream->handed_over.load(std::memory_order_relaxed) &&
            stream->ring.Available() + unheard <= handover_frames_) {
            Nudge();
            return;
        }
        if (!drained) return;
    }
}

// Output thread, first fill after the output opened. The output opens for
// an open request, a moment before its play is queued; a fill of silence now
// would sit at the sound server ahead of the play's first frame and delay it
// by a buffer or two. So the first fill, and that one alone, waits until a
// buffer's worth is queued (of several short files, perhaps), but never
// longer than a buffer lasts: nothing sounds yet,
// so nothing can break, and the fill is never later than the next would
// have been. It holds no lock and keeps no list while it waits.
void SharedOutput::AwaitFirstPlay(std::size_t frames) {
    first_fill_ = false;
    const Clock::time_point until =
        Clock::now() + std::chrono::microseconds(static_cast<std::int64_t>(frames) * 1000000 / format_.rate);
    while (Clock::now() < until) {
        fill_epoch_.fetch_add(1);
        std::size_t queued = 0;
        if (const StreamList* list = list_.load()) {
            for (const auto& stream : list->streams) {
                if (!stream->Gone() && Begun(*stream)) queued += stream->ring.Available();
            }
        }
        fill_epoch_.fetch_add(1);
        fill_epoch_.notify_all();
        if (queued >= frames) return;
        std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
}

// A fill that takes nothing: the frames a pull could take now without
// running short of a decoder still at work. The last handover's worth of a
// stream is ready only once its play has been handed over, so that a pull
// never overtakes the notice, however the decoder's thread was scheduled.
std::size_t SharedOutput::Ready() const {
    fill_epoch_.fetch_add(1);
    std::size_t ready = 0;
    if (const StreamList* list = list_.load()) {
        for (const auto& stream : list->streams) {
            if (Gone(stream)) continue;
            if (!was_sounding_ && ready == 0 && !Begun(*stream)) break;
            const std::size_t available = stream->ring.Available();
            if (!stream->handed_over.load(std::memory_order_acquire)) {
                ready += available > handover_frames_ ? available - handover_frames_ : 0;
                break;
            }
            ready += available;
        }
    }
    fill_epoch_.fetch_add(1);
    fill_epoch_.notify_all();
    return ready;
}

// Output thread: whether a decoder is still at work and a refill's worth of
// the lead has been played since the frames queued were topped up.
bool SharedOutput::NeedsRefill(const StreamList& list) const {
    std::size_t queued = 0;
    bool decoding = false;
    for (const auto& stream : list.streams) {
        if (Gone(stream)) continue;
        queued += stream->ring.Available();
        decoding = decoding || !stream->complete.load(std::memory_order_acquire);
    }
    return decoding && queued + refill_frames_ <= lead_frames_;
}

}  // namespace media
