// The program's sound output where a PulseAudio-protocol server answers: one
// playback stream, fed from libpulse's own thread. The only file of the
// layer that speaks to libpulse.
//
// The server holds about 400 ms of the stream, so that the program's
// threads can be kept from the processor that long on a busy machine
// before anything is heard missing. Only sound is written: the server
// starts the stream once it holds two requests' worth (or when told, for a
// short end), plays it to its last frame and then waits, so that sound
// written after that starts at once and sound written before it joins on
// with no gap. A stop drops what the server holds.
#include "platform/media/output.h"

#include "platform/media/channel_layout.h"

#include <pulse/pulseaudio.h>
#include <pulse/rtclock.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <vector>

namespace media {

namespace {

// How much the server holds ahead of what is heard. With twice as many
// spinning processes as cores, SDL's callbacks came up to 91 ms apart, and
// breaks up to 97 ms long were heard from a stream that held one 23 ms
// buffer; a stream holding 200 ms still broke once in ten runs (23 ms).
// A stop drops what is held and the notice goes by what has been heard, so
// holding more costs neither; only memory at the server.
constexpr int held_ms = 400;

// How long an open waits for the server to answer: the window waits with
// it. A server that is starting (socket-activated) or was held from the
// processor for a moment answers well within it; one that accepts the
// connection and then never answers would otherwise hold the window for
// libpulse's own half minute.
constexpr int answer_ms = 5000;

// Frames per request, about 20 ms at any rate, as SDL's buffer: how often
// the server asks for more.
std::size_t RequestFrames(int rate) {
    std::size_t frames = 256;
    while (frames < 8192 && frames * 50 < static_cast<std::size_t>(rate)) frames *= 2;
    return frames;
}

pa_channel_position_t PositionOf(Speaker speaker, int index) {
    switch (speaker) {
        case Speaker::Mono: return PA_CHANNEL_POSITION_MONO;
        case Speaker::FrontLeft: return PA_CHANNEL_POSITION_FRONT_LEFT;
        case Speaker::FrontRight: return PA_CHANNEL_POSITION_FRONT_RIGHT;
        case Speaker::FrontCentre: return PA_CHANNEL_POSITION_FRONT_CENTER;
        case Speaker::LowFrequency: return PA_CHANNEL_POSITION_LFE;
        case Speaker::BackLeft: return PA_CHANNEL_POSITION_REAR_LEFT;
        case Speaker::BackRight: return PA_CHANNEL_POSITION_REAR_RIGHT;
        case Speaker::BackCentre: return PA_CHANNEL_POSITION_REAR_CENTER;
        case Speaker::FrontLeftOfCentre: return PA_CHANNEL_POSITION_FRONT_LEFT_OF_CENTER;
        case Speaker::FrontRightOfCentre: return PA_CHANNEL_POSITION_FRONT_RIGHT_OF_CENTER;
        case Speaker::SideLeft: return PA_CHANNEL_POSITION_SIDE_LEFT;
        case Speaker::SideRight: return PA_CHANNEL_POSITION_SIDE_RIGHT;
        default: return static_cast<pa_channel_position_t>(PA_CHANNEL_POSITION_AUX0 + index);
    }
}

// The output's channels in the order channel_layout.h gives for their count.
pa_channel_map MapOf(int channels) {
    pa_channel_map map{};
    map.channels = static_cast<std::uint8_t>(channels);
    const Layout layout = OutputLayout(channels);
    for (int i = 0; i < channels; ++i) map.map[i] = PositionOf(layout[static_cast<std::size_t>(i)], i);
    return map;
}

// What a desktop's volume mixer shows for the program and its stream.
void NameInto(pa_proplist* properties) {
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Morvane");
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, "morvane");
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "music");
}

class PulseOutput final : public Output {
public:
    ~PulseOutput() override { Close(); }

    Result<OpenedOutput> Open(FrameFormat wanted, OutputSource& source) override {
        Close();
        if (!Connect()) {
            // A server that took the connection owns the sound even when it gives no stream.
            const ErrorKind kind = reached_ ? ErrorKind::ServerWithoutOutput : ErrorKind::NoOutput;
            Close();
            return Error{kind};
        }
        pa_threaded_mainloop_lock(loop_);
        const int sink_channels = SinkChannels();
        FrameFormat format{std::min<int>(wanted.rate, PA_RATE_MAX),
                           std::clamp(sink_channels > 0 ? sink_channels : wanted.channels, 1, 8)};
        const bool connected = ConnectStream(format);
        if (connected) {
            source_ = &source;
            frame_bytes_ = static_cast<std::size_t>(format.channels) * sizeof(float);
            rate_ = format.rate;
            drain_.assign(request_frames_ * static_cast<std::size_t>(format.channels), 0.0f);
            silence_.assign(request_frames_ * static_cast<std::size_t>(format.channels), 0.0f);
        }
        FreeTimer(answer_timer_);
        pa_threaded_mainloop_unlock(loop_);
        if (!connected) {
            Close();
            return Error{ErrorKind::ServerWithoutOutput};
        }
        return OpenedOutput{format, request_frames_, true};
    }

    void Start() override {
        pa_threaded_mainloop_lock(loop_);
        started_ = true;
        Write();
        pa_threaded_mainloop_unlock(loop_);
    }

    void Kick() override {
        pa_threaded_mainloop_lock(loop_);
        Write();
        pa_threaded_mainloop_unlock(loop_);
    }

    void Flush() override {
        pa_threaded_mainloop_lock(loop_);
        pad_frames_ = 0;
        written_frames_ = 0;
        write_floor_.reset();
        start_held_ = false;
        if (stream_ && !lost_.load(std::memory_order_relaxed)) {
            if (pa_operation* flushed = pa_stream_flush(stream_, nullptr, nullptr)) pa_operation_unref(flushed);
        }
        pa_threaded_mainloop_unlock(loop_);
    }

    bool Lost() override { return lost_.load(std::memory_order_acquire); }

    void Close() override {
        if (!loop_) return;
        pa_threaded_mainloop_lock(loop_);
        started_ = false;
        pad_frames_ = 0;
        written_frames_ = 0;
        write_floor_.reset();
        start_held_ = false;
        FreeTimer(drain_timer_);
        FreeTimer(poll_timer_);
        FreeTimer(start_timer_);
        FreeTimer(answer_timer_);
        if (stream_) {
            pa_stream_set_state_callback(stream_, nullptr, nullptr);
            pa_stream_set_write_callback(stream_, nullptr, nullptr);
            pa_stream_disconnect(stream_);
            pa_stream_unref(stream_);
            stream_ = nullptr;
        }
        if (context_) {
            pa_context_set_state_callback(context_, nullptr, nullptr);
            pa_context_disconnect(context_);
            pa_context_unref(context_);
            context_ = nullptr;
        }
        pa_threaded_mainloop_unlock(loop_);
        pa_threaded_mainloop_stop(loop_);
        pa_threaded_mainloop_free(loop_);
        loop_ = nullptr;
        source_ = nullptr;
        lost_.store(false, std::memory_order_relaxed);
    }

private:
    // Connects to the server, if one answers; libpulse's thread runs from here on.
    // From here until the stream is ready, every wait for the server ends
    // once it has not answered within answer_ms.
    bool Connect() {
        reached_ = false;
        answer_late_ = false;
        loop_ = pa_threaded_mainloop_new();
        if (!loop_) return false;
        pa_proplist* properties = pa_proplist_new();
        NameInto(properties);
        context_ = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop_), "Morvane", properties);
        pa_proplist_free(properties);
        if (!context_) return false;
        pa_context_set_state_callback(context_, &PulseOutput::ContextState, this);
        if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return false;
        pa_threaded_mainloop_lock(loop_);
        if (pa_threaded_mainloop_start(loop_) < 0) {
            pa_threaded_mainloop_unlock(loop_);
            return false;
        }
        Arm(answer_timer_, static_cast<pa_usec_t>(answer_ms) * PA_USEC_PER_MSEC, &PulseOutput::AnswerLate);
        pa_context_state_t state;
        while ((state = pa_context_get_state(context_)) != PA_CONTEXT_READY && PA_CONTEXT_IS_GOOD(state) &&
               !answer_late_) {
            pa_threaded_mainloop_wait(loop_);
        }
        pa_threaded_mainloop_unlock(loop_);
        return state == PA_CONTEXT_READY;
    }

    static void AnswerLate(pa_mainloop_api*, pa_time_event*, const timeval*, void* self) {
        auto* output = static_cast<PulseOutput*>(self);
        output->answer_late_ = true;
        pa_threaded_mainloop_signal(output->loop_, 0);
    }

    // Under the loop's lock.
    void FreeTimer(pa_time_event*& timer) {
        if (!timer) return;
        pa_threaded_mainloop_get_api(loop_)->time_free(timer);
        timer = nullptr;
    }

    // Under the loop's lock: the default sink's channel count; 0 if it does not say.
    int SinkChannels() {
        struct Query {
            pa_threaded_mainloop* loop;
            int channels = 0;
        } query{loop_};
        pa_operation* asked = pa_context_get_sink_info_by_name(
            context_, "@DEFAULT_SINK@",
            [](pa_context*, const pa_sink_info* info, int eol, void* data) {
                auto* q = static_cast<Query*>(data);
                if (eol == 0 && info) q->channels = info->channel_map.channels;
                if (eol != 0) pa_threaded_mainloop_signal(q->loop, 0);
            },
            &query);
        if (!asked) return 0;
        while (pa_operation_get_state(asked) == PA_OPERATION_RUNNING && !answer_late_) pa_threaded_mainloop_wait(loop_);
        // The query lives on this stack: a late answer must find no callback.
        if (pa_operation_get_state(asked) == PA_OPERATION_RUNNING) pa_operation_cancel(asked);
        pa_operation_unref(asked);
        return query.channels;
    }

    // Under the loop's lock.
    bool ConnectStream(FrameFormat format) {
        const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, static_cast<std::uint32_t>(format.rate),
                                  static_cast<std::uint8_t>(format.channels)};
        const pa_channel_map map = MapOf(format.channels);
        if (!pa_sample_spec_valid(&spec) || !pa_channel_map_valid(&map)) return false;
        pa_proplist* properties = pa_proplist_new();
        NameInto(properties);
        pa_proplist_sets(properties, PA_PROP_MEDIA_NAME, "Morvane");
        stream_ = pa_stream_new_with_proplist(context_, "Morvane", &spec, &map, properties);
        pa_proplist_free(properties);
        if (!stream_) return false;
        pa_stream_set_state_callback(stream_, &PulseOutput::StreamState, this);
        pa_stream_set_write_callback(stream_, &PulseOutput::Writable, this);
        const std::uint32_t frame_bytes = static_cast<std::uint32_t>(pa_frame_size(&spec));
        const std::uint32_t request = static_cast<std::uint32_t>(RequestFrames(format.rate)) * frame_bytes;
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<std::uint32_t>(-1);
        attr.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(held_ms * PA_USEC_PER_MSEC, &spec));
        // Two requests: what a short end needs ahead of its silence for the
        // next sound to be written over it (see Write).
        attr.prebuf = 2 * request;
        attr.minreq = request;
        attr.fragsize = static_cast<std::uint32_t>(-1);
        const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_INTERPOLATE_TIMING |
                                                          PA_STREAM_NOT_MONOTONIC);
        if (pa_stream_connect_playback(stream_, nullptr, &attr, flags, nullptr, nullptr) < 0) return false;
        pa_stream_state_t state;
        while ((state = pa_stream_get_state(stream_)) != PA_STREAM_READY && PA_STREAM_IS_GOOD(state) &&
               !answer_late_) {
            pa_threaded_mainloop_wait(loop_);
        }
        if (state != PA_STREAM_READY) return false;
        const pa_buffer_attr* granted = pa_stream_get_buffer_attr(stream_);
        request_frames_ = (granted && granted->minreq > 0 ? granted->minreq : request) / frame_bytes;
        return true;
    }

    // Under the loop's lock, on libpulse's thread or a kicking one: hands the
    // server as much sound as the source has and the server has room for.
    //
    // Sound that ends short of what was asked for is followed by one
    // request of silence: PipeWire's server plays nothing of a stream that
    // holds less than its period, so without it the last few milliseconds
    // of a queue would stay unheard. The silence is always a whole
    // request, even where the server asked for less: PipeWire's graph runs
    // in periods up to the stream's own request, and with any less after
    // it up to a period's worth of the sound's end was left unplayed. The
    // next sound is written over that silence, so that it joins on with no
    // gap.
    //
    // A short end that starts the stream from silence, with less than two
    // requests of sound, is held back instead: written, but neither started
    // nor followed by silence, for a request's time (StartTick). Its play's
    // notice goes out at once, and the next file comes within a few
    // milliseconds; started at once, the server would be reading the
    // silence by then, and a request of it stayed between the two files.
    // Held, the next file's sound joins on as it comes.
    //
    // Returns whether any sound was written. may_hold false: a short end
    // is started and followed by its silence in any case.
    bool Write(bool may_hold = true) {
        if (!started_ || !stream_ || lost_.load(std::memory_order_relaxed)) return false;
        bool wrote = false;
        for (;;) {
            std::size_t bytes = pa_stream_writable_size(stream_);
            if (bytes == static_cast<std::size_t>(-1) || bytes < frame_bytes_) return wrote;
            void* data = nullptr;
            if (pa_stream_begin_write(stream_, &data, &bytes) < 0 || !data || bytes < frame_bytes_) return wrote;
            const std::size_t frames = bytes / frame_bytes_;
            const std::optional<std::size_t> unplayed = Unplayed();
            // Before the server has told its timing, none of what it was
            // given can be taken for heard: a notice waits for the timing
            // rather than run ahead of the sound.
            const std::size_t held = unplayed ? *unplayed : written_frames_;
            const std::size_t ahead = held > pad_frames_ ? held - pad_frames_ : 0;
            const std::size_t sound = source_->Fill(static_cast<float*>(data), frames, ahead);
            if (sound == 0) {
                pa_stream_cancel_write(stream_);
                return wrote;
            }
            wrote = true;
            if (may_hold && sound < frames && (start_held_ || ahead == 0) && ahead + sound < 2 * request_frames_) {
                pad_frames_ = 0;
                NoteWriteAt(written_frames_);
                written_frames_ += sound;
                pa_stream_write(stream_, data, sound * frame_bytes_, nullptr, 0, PA_SEEK_RELATIVE);
                if (!start_held_) {
                    start_held_ = true;
                    Arm(start_timer_, FramesToUsec(request_frames_), &PulseOutput::StartTick);
                }
                return wrote;
            }
            start_held_ = false;
            // Over the silence only while the server is surely not yet reading
            // it: a write behind the server's read position is lost. Written
            // later, the silence stays, as short a gap as the sound that came
            // too late left anyway. Without timing yet, the stream has only
            // just started: what it was given is still ahead.
            const std::int64_t back = !unplayed || *unplayed >= pad_frames_ + 2 * request_frames_
                                          ? static_cast<std::int64_t>(pad_frames_ * frame_bytes_)
                                          : 0;
            pad_frames_ = sound < frames ? request_frames_ : 0;
            NoteWriteAt(written_frames_ - static_cast<std::size_t>(back) / frame_bytes_);
            written_frames_ = written_frames_ - static_cast<std::size_t>(back) / frame_bytes_ + sound + pad_frames_;
            // The fill left the rest of the buffer silent; what that falls
            // short of the silence follows on from a buffer of its own.
            const std::size_t silent_in_place = std::min(pad_frames_, frames - sound);
            pa_stream_write(stream_, data, (sound + silent_in_place) * frame_bytes_, nullptr, -back, PA_SEEK_RELATIVE);
            if (silent_in_place < pad_frames_) {
                pa_stream_write(stream_, silence_.data(), (pad_frames_ - silent_in_place) * frame_bytes_, nullptr, 0,
                                PA_SEEK_RELATIVE);
            }
            if (sound < frames) {
                // What is short of the start threshold is an end: it plays now.
                if (pa_operation* started = pa_stream_trigger(stream_, nullptr, nullptr)) pa_operation_unref(started);
                if (pad_frames_ > 0) ArmPoll();
                return wrote;
            }
        }
    }

    // On libpulse's thread, a request's time after a short end was held
    // back: sound that came meanwhile follows on as any other; with none,
    // the end is started and followed by its silence now.
    static void StartTick(pa_mainloop_api*, pa_time_event*, const timeval*, void* self) {
        auto* output = static_cast<PulseOutput*>(self);
        if (!output->start_held_ || !output->started_ || !output->stream_ ||
            output->lost_.load(std::memory_order_relaxed)) {
            return;
        }
        output->start_held_ = false;
        if (output->Write(false)) return;
        output->pad_frames_ = output->request_frames_;
        output->NoteWriteAt(output->written_frames_);
        output->written_frames_ += output->pad_frames_;
        pa_stream_write(output->stream_, output->silence_.data(), output->pad_frames_ * output->frame_bytes_, nullptr,
                        0, PA_SEEK_RELATIVE);
        if (pa_operation* started = pa_stream_trigger(output->stream_, nullptr, nullptr)) pa_operation_unref(started);
        output->ArmPoll();
    }

    // While silence follows the last sound written, the source is asked
    // again every quarter request, not only when the server asks for more.
    // The next sound can be written over the silence only while it still
    // has two requests of sound ahead of it (see Write), and the source
    // hands a play over (and so has the next file queued) once what is
    // still to be heard comes within its margin. Asked only at the server's
    // requests, it saw that a whole request late, whenever the requests
    // happened to fall just outside the margin: the server asks for more in
    // step with its own cycle, so that where its requests fall against a
    // file's end is fixed while the stream stays on one sink, and anywhere
    // once it has moved to another. The next file then came with less than
    // two requests of sound left, and the silence stayed between the two.
    void ArmPoll() { Arm(poll_timer_, FramesToUsec(request_frames_) / 4, &PulseOutput::PollTick); }

    // On libpulse's thread: asks the source again while some of the sound
    // before the silence is still to be heard.
    static void PollTick(pa_mainloop_api*, pa_time_event*, const timeval*, void* self) {
        auto* output = static_cast<PulseOutput*>(self);
        output->Write();
        if (output->pad_frames_ == 0 || !output->started_ || !output->stream_ ||
            output->lost_.load(std::memory_order_relaxed)) {
            return;
        }
        const std::optional<std::size_t> unplayed = output->Unplayed();
        if (!unplayed || *unplayed > output->pad_frames_) output->ArmPoll();
    }

    // Frames written that the server has not played yet, by its timing;
    // none before the server has told its timing.
    //
    // Never less than the frames written since any write began, less what
    // the server can have played since then. libpulse reckons the latency
    // from the server's last timing report on, by the clock, as if the
    // stream played all the while: after the program was held from the
    // processor for longer than the server held (stopped, or starved on a
    // loaded machine), the stream had run dry and begun again, and until
    // the next report (a fifth of a second later, in a test) the reckoning
    // said that nothing of what was written since was still to be heard.
    // Every silence after a decoder's block then stayed, 23 ms of it after
    // every 46 ms of sound, and what the server held counted as heard.
    std::optional<std::size_t> Unplayed() const {
        pa_usec_t latency = 0;
        int negative = 0;
        if (pa_stream_get_latency(stream_, &latency, &negative) != 0) return std::nullopt;
        const std::size_t reckoned =
            negative ? 0 : static_cast<std::size_t>(latency * static_cast<pa_usec_t>(rate_) / PA_USEC_PER_SEC);
        if (!write_floor_) return reckoned;
        const std::int64_t surely = static_cast<std::int64_t>(written_frames_) + *write_floor_ - PlayableFramesNow();
        return std::max<std::int64_t>(static_cast<std::int64_t>(reckoned), surely);
    }

    // The clock in frames, a hundredth fast: a sink's clock may run a
    // little ahead of the system's, and what it can have played is not
    // underestimated.
    std::int64_t PlayableFramesNow() const {
        return static_cast<std::int64_t>(static_cast<long double>(pa_rtclock_now()) * rate_ * 1.01L / PA_USEC_PER_SEC);
    }

    // Under the loop's lock, as a write begins at start (frames since the
    // stream began or was flushed): none of it can have been played before
    // now.
    void NoteWriteAt(std::size_t start) {
        const std::int64_t floor = PlayableFramesNow() - static_cast<std::int64_t>(start);
        if (!write_floor_ || floor > *write_floor_) write_floor_ = floor;
    }

    // On libpulse's thread, the output gone: what would be played is taken
    // at the pace it would have been heard, as a device that is still open
    // takes it, so that every play still comes to its end.
    void Drain() {
        if (started_ && source_) source_->Fill(drain_.data(), request_frames_, 0);
    }

    void Gone() {
        if (lost_.exchange(true, std::memory_order_acq_rel)) return;
        pa_threaded_mainloop_signal(loop_, 0);
        if (source_) ArmDrain();
    }

    void ArmDrain() { Arm(drain_timer_, FramesToUsec(request_frames_), &PulseOutput::DrainTick); }

    pa_usec_t FramesToUsec(std::size_t frames) const {
        return static_cast<pa_usec_t>(frames) * PA_USEC_PER_SEC / static_cast<pa_usec_t>(rate_);
    }

    // Sets one of libpulse's timers to go off after delay, making it on
    // first use.
    void Arm(pa_time_event*& timer, pa_usec_t delay, pa_time_event_cb_t tick) {
        pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
        timeval when{};
        pa_gettimeofday(&when);
        pa_timeval_add(&when, delay);
        if (timer) {
            api->time_restart(timer, &when);
        } else {
            timer = api->time_new(api, &when, tick, this);
        }
    }

    static void DrainTick(pa_mainloop_api*, pa_time_event*, const timeval*, void* self) {
        auto* output = static_cast<PulseOutput*>(self);
        output->Drain();
        output->ArmDrain();
    }

    static void ContextState(pa_context* context, void* self) {
        auto* output = static_cast<PulseOutput*>(self);
        const pa_context_state_t state = pa_context_get_state(context);
        // Past connecting, the socket is connected: a server is there.
        if (state == PA_CONTEXT_AUTHORIZING) output->reached_ = true;
        if (!PA_CONTEXT_IS_GOOD(state) && output->source_) {
            output->Gone();
            return;
        }
        pa_threaded_mainloop_signal(output->loop_, 0);
    }

    static void StreamState(pa_stream* stream, void* self) {
        auto* output = static_cast<PulseOutput*>(self);
        if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream)) && output->source_) {
            output->Gone();
            return;
        }
        pa_threaded_mainloop_signal(output->loop_, 0);
    }

    static void Writable(pa_stream*, std::size_t, void* self) { static_cast<PulseOutput*>(self)->Write(); }

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    pa_time_event* drain_timer_ = nullptr;
    pa_time_event* poll_timer_ = nullptr;  // asks the source again while silence follows the sound
    pa_time_event* start_timer_ = nullptr;  // starts a short end held back
    pa_time_event* answer_timer_ = nullptr;  // ends the open's waits for the server
    bool answer_late_ = false;  // the loop's lock: the server has not answered within answer_ms
    std::atomic<bool> reached_{false};  // the last connect reached a server's socket
    OutputSource* source_ = nullptr;
    std::vector<float> drain_;  // what a lost output's fills go into
    std::vector<float> silence_;  // one request of it, written after the last sound
    std::size_t frame_bytes_ = 0;
    std::size_t request_frames_ = 0;
    // The loop's lock: silence written after the last sound, to be written over.
    std::size_t pad_frames_ = 0;
    // The loop's lock: frames written since the stream began or was last
    // flushed, net of silence written over.
    std::size_t written_frames_ = 0;
    // The loop's lock: the largest, over the writes since then, of the
    // clock in frames when a write began less where it began; none before
    // the first.
    std::optional<std::int64_t> write_floor_;
    int rate_ = 0;
    bool started_ = false;  // the loop's lock
    // The loop's lock: a short end has been written without its silence and
    // waits for start_timer_ (see Write).
    bool start_held_ = false;
    std::atomic<bool> lost_{false};
};

}  // namespace

std::unique_ptr<Output> MakePulseOutput() { return std::make_unique<PulseOutput>(); }

}  // namespace media
