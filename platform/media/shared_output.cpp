#include "platform/media/shared_output.h"

#include "platform/media/audio_driver.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace media {

namespace {

using Clock = std::chrono::steady_clock;

// Below CD rate the output still runs at CD rate, so that a later file of a
// higher rate keeps its treble when it is converted into the running output.
constexpr int min_output_rate = 44100;
constexpr int min_output_channels = 2;
constexpr int max_output_channels = 8;

// About 20 ms per callback at any rate. A sound server plays a stream with
// about one such buffer queued, so a shorter one breaks up as soon as the
// machine is busy; a play that starts on a running output waits for the next
// callback, at most this long.
Uint16 BufferFrames(int rate) {
    Uint16 frames = 256;
    while (frames < 8192 && frames * 50 < rate) frames = static_cast<Uint16>(frames * 2);
    return frames;
}

bool Gone(const std::shared_ptr<Stream>& s) { return s->Gone(); }

}  // namespace

OutputHold::~OutputHold() {
    if (output_) output_->Release();
}

SharedOutput::SharedOutput(OutputSettings settings) : settings_(settings) {
    streams_.reserve(16);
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
    if (device_) CloseDevice();
}

Result<OutputHold> SharedOutput::Hold(FrameFormat file_format) {
    std::lock_guard lock(mutex_);
    // SDL keeps a lost device (unplugged, its sound server gone) open and
    // calling back, so that whatever plays on it plays to nobody; only its
    // status tells. A new hold gets a device that is there, or none.
    if (device_ && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED) CloseDevice();
    if (!device_) {
        if (Status opened = OpenDevice(file_format); !opened.ok()) return opened.error();
    }
    ++holds_;
    keeper_wake_.notify_all();
    return OutputHold(this);
}

void SharedOutput::Release() {
    std::lock_guard lock(mutex_);
    --holds_;
}

FrameFormat SharedOutput::format() const {
    std::lock_guard lock(mutex_);
    return format_;
}

std::size_t SharedOutput::lead_frames() const {
    std::lock_guard lock(mutex_);
    return lead_frames_;
}

std::size_t SharedOutput::handover_frames() const {
    std::lock_guard lock(mutex_);
    return handover_frames_;
}

Status SharedOutput::OpenDevice(FrameFormat file_format) {
    // SIGINT and SIGTERM are the program's to handle: SDL's own handlers would swallow them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!StartAudio()) return Error{ErrorKind::NoOutput};
    SDL_AudioSpec want{};
    want.freq = std::max(file_format.rate, min_output_rate);
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(std::clamp(file_format.channels, min_output_channels, max_output_channels));
    want.samples = BufferFrames(want.freq);
    want.callback = &SharedOutput::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return Error{ErrorKind::NoOutput};
    }
    device_ = device;
    format_ = FrameFormat{have.freq, have.channels};
    lead_frames_ = static_cast<std::size_t>(have.freq) * static_cast<std::size_t>(settings_.lead_ms) / 1000;
    handover_frames_ = static_cast<std::size_t>(have.samples) * static_cast<std::size_t>(settings_.handover_buffers);
    priming_ = true;
    SDL_PauseAudioDevice(device, 0);
    return {};
}

void SharedOutput::CloseDevice() {
    closing_.store(true, std::memory_order_release);
    SDL_CloseAudioDevice(device_);
    closing_.store(false, std::memory_order_release);
    device_ = 0;
    {
        std::lock_guard queue(queue_mutex_);
        for (auto& stream : streams_) stream->cut.store(true, std::memory_order_release);
        streams_.clear();
    }
    Nudge();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SharedOutput::Append(std::shared_ptr<Stream> stream) {
    std::lock_guard lock(mutex_);
    if (!device_) {
        stream->cut.store(true, std::memory_order_release);
        Nudge();
        return;
    }
    std::lock_guard queue(queue_mutex_);
    std::erase_if(streams_, Gone);
    stream->ahead = streams_;
    streams_.push_back(std::move(stream));
}

void SharedOutput::Cut(Stream& stream) {
    {
        std::lock_guard queue(queue_mutex_);
        stream.cut.store(true, std::memory_order_release);
    }
    Nudge();
}

void SharedOutput::Nudge() {
    progress_.fetch_add(1, std::memory_order_release);
    progress_.notify_all();
}

bool SharedOutput::HasUnfinishedStream() {
    std::lock_guard lock(mutex_);
    if (!device_) return false;
    std::lock_guard queue(queue_mutex_);
    return std::any_of(streams_.begin(), streams_.end(), [](const std::shared_ptr<Stream>& s) {
        return !Gone(s) && !s->handed_over.load(std::memory_order_acquire);
    });
}

void SharedOutput::CloseNow() {
    std::lock_guard lock(mutex_);
    if (device_) CloseDevice();
}

bool SharedOutput::IsOpen() {
    std::lock_guard lock(mutex_);
    return device_ != 0;
}

bool SharedOutput::IdleLocked() {
    if (holds_ > 0) return false;
    std::lock_guard queue(queue_mutex_);
    std::erase_if(streams_, Gone);
    return streams_.empty();
}

bool SharedOutput::WaitUntilIdle(int timeout_ms) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (!device_) return true;
            std::lock_guard queue(queue_mutex_);
            if (std::all_of(streams_.begin(), streams_.end(), Gone)) return true;
        }
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void SharedOutput::SetIdleCloseMs(int ms) {
    {
        std::lock_guard lock(mutex_);
        settings_.idle_close_ms = ms;
    }
    keeper_wake_.notify_all();
}

// While the device is open the keeper looks every quarter of the idle time;
// while it is closed the keeper sleeps until Hold opens it again.
void SharedOutput::KeeperLoop() {
    std::unique_lock lock(mutex_);
    bool idle = false;
    Clock::time_point idle_since{};
    while (!stopping_) {
        if (!device_) {
            idle = false;
            keeper_wake_.wait(lock);
            continue;
        }
        keeper_wake_.wait_for(lock, std::chrono::milliseconds(std::max(1, settings_.idle_close_ms / 4)));
        if (stopping_ || !device_) continue;
        if (!IdleLocked()) {
            idle = false;
        } else if (!idle) {
            idle = true;
            idle_since = Clock::now();
        } else if (Clock::now() - idle_since >= std::chrono::milliseconds(settings_.idle_close_ms)) {
            CloseDevice();
        }
    }
}

void SharedOutput::Callback(void* self, std::uint8_t* bytes, int length) {
    auto* output = static_cast<SharedOutput*>(self);
    int frame_bytes = static_cast<int>(sizeof(float)) * output->format_.channels;
    const int frames = length / frame_bytes;
    std::unique_lock queue(output->queue_mutex_);
    if (output->priming_) output->AwaitFirstFrames(queue, static_cast<std::size_t>(frames));
    output->Fill(reinterpret_cast<float*>(bytes), frames);
}

// Audio thread, first callback after the device opened. The device opens for
// an open request, a moment before the play request queues anything; rather
// than spend a whole buffer of silence on that moment, the first callback
// waits for a buffer's worth of frames, but never longer than a buffer lasts,
// so that it is never later than the next callback would have been.
void SharedOutput::AwaitFirstFrames(std::unique_lock<std::mutex>& queue, std::size_t frames) {
    const Clock::time_point until =
        Clock::now() + std::chrono::microseconds(static_cast<std::int64_t>(frames) * 1000000 / format_.rate);
    while (Queued() < frames && Clock::now() < until && !closing_.load(std::memory_order_acquire)) {
        queue.unlock();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        queue.lock();
    }
    priming_ = false;
}

// Audio thread, queue_mutex_ held. Takes frames from the streams in
// queue order; a stream that is complete and empty hands over to the next in
// the same buffer, which is what makes consecutive files gapless.
void SharedOutput::Fill(float* out, int frames) {
    const std::size_t channels = static_cast<std::size_t>(format_.channels);
    const std::size_t wanted = static_cast<std::size_t>(frames);
    std::size_t left = wanted;
    bool handover_near = false;
    for (auto& stream : streams_) {
        if (left == 0) break;
        if (Gone(stream)) continue;
        bool complete = stream->complete.load(std::memory_order_acquire);
        std::size_t taken = stream->ring.Pop(out, left);
        if (taken > 0) {
            if (stream->first_taken_ticks.load(std::memory_order_relaxed) == 0) {
                std::int64_t now = Clock::now().time_since_epoch().count();
                stream->first_taken_ticks.store(now, std::memory_order_relaxed);
                last_first_taken_ticks_.store(now, std::memory_order_relaxed);
            }
            stream->consumed.fetch_add(taken, std::memory_order_release);
            out += taken * channels;
            left -= taken;
            handover_near = handover_near || (complete && !stream->handed_over.load(std::memory_order_relaxed) &&
                                              stream->ring.Available() <= handover_frames_);
        }
        if (left == 0) break;
        if (!complete) break;  // the decoder is behind: what is left of the buffer stays silent
        stream->drained.store(true, std::memory_order_release);
    }
    std::memset(out, 0, left * channels * sizeof(float));
    if (handover_near || (left < wanted && Queued() <= lead_frames_ / 2)) Nudge();
}

// Audio thread: the frames waiting in the queue ahead of the callback.
std::size_t SharedOutput::Queued() const {
    std::size_t queued = 0;
    for (const auto& stream : streams_) {
        if (!stream->Gone()) queued += stream->ring.Available();
    }
    return queued;
}

}  // namespace media
