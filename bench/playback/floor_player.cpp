// The floor: the least a program must do to stream wave files to SDL's
// output through one device that stays open, the next file read on in the
// same callback. A file at another rate goes through SDL's own converter,
// flushed at its end.
#include "bench/playback/players.h"

#include <SDL.h>
#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

namespace playback_bench {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRate = 44100;
constexpr int kChannels = 2;

class Floor {
public:
    explicit Floor(std::vector<std::string> files) : files_(std::move(files)) {}
    ~Floor() {
        if (device_) SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        Drop();
    }

    void OpenDevice() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) throw std::runtime_error(SDL_GetError());
        SDL_AudioSpec want{};
        want.freq = kRate;
        want.format = AUDIO_F32SYS;
        want.channels = kChannels;
        want.samples = 1024;  // as the layer asks at 44.1 kHz
        want.callback = &Floor::Callback;
        want.userdata = this;
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (!device_) throw std::runtime_error(SDL_GetError());
        SDL_PauseAudioDevice(device_, 0);
    }

    // Opens the first file on the calling thread and lets the callback take it.
    void Go() {
        if (device_) SDL_LockAudioDevice(device_);
        OpenNext();
        go_ = true;
        if (device_) SDL_UnlockAudioDevice(device_);
    }

    void WaitUntilDone() const {
        for (bool done = done_.load(); !done; done = done_.load()) done_.wait(false);
    }
    Clock::time_point FirstFrame() const { return Clock::time_point(Clock::duration(first_ticks_.load())); }

private:
    static void Callback(void* self, Uint8* bytes, int length) {
        static_cast<Floor*>(self)->Fill(reinterpret_cast<float*>(bytes), length / static_cast<int>(sizeof(float) * kChannels));
    }

    void Fill(float* out, int frames) {
        int got = 0;
        while (go_ && file_ && got < frames) {
            int n = Read(out + got * kChannels, frames - got);
            if (n > 0 && first_ticks_.load() == 0) first_ticks_ = Clock::now().time_since_epoch().count();
            got += n;
            if (n == 0) OpenNext();
        }
        std::fill(out + got * kChannels, out + frames * kChannels, 0.0f);
    }

    int Read(float* out, int frames) {
        if (!convert_) return static_cast<int>(sf_readf_float(file_, out, frames));
        const int bytes = frames * kChannels * static_cast<int>(sizeof(float));
        while (SDL_AudioStreamAvailable(convert_) < bytes && !flushed_) {
            float block[4096 * kChannels];
            sf_count_t n = sf_readf_float(file_, block, 4096);
            if (n > 0) {
                SDL_AudioStreamPut(convert_, block, static_cast<int>(n) * kChannels * static_cast<int>(sizeof(float)));
            } else {
                SDL_AudioStreamFlush(convert_);
                flushed_ = true;
            }
        }
        return SDL_AudioStreamGet(convert_, out, bytes) / (kChannels * static_cast<int>(sizeof(float)));
    }

    void OpenNext() {
        Drop();
        if (next_ >= files_.size()) {
            Finished();
            return;
        }
        SF_INFO info{};
        file_ = sf_open(files_[next_++].c_str(), SFM_READ, &info);
        if (file_ && info.samplerate != kRate) {
            convert_ = SDL_NewAudioStream(AUDIO_F32SYS, kChannels, info.samplerate, AUDIO_F32SYS, kChannels, kRate);
            flushed_ = false;
        }
        if (!file_) Finished();
    }

    void Finished() {
        done_ = true;
        done_.notify_all();
    }

    void Drop() {
        if (file_) sf_close(file_);
        if (convert_) SDL_FreeAudioStream(convert_);
        file_ = nullptr;
        convert_ = nullptr;
    }

    std::vector<std::string> files_;
    std::size_t next_ = 0;
    SNDFILE* file_ = nullptr;
    SDL_AudioStream* convert_ = nullptr;
    bool flushed_ = false;
    bool go_ = false;
    std::atomic<bool> done_{false};
    std::atomic<Clock::rep> first_ticks_{0};
    SDL_AudioDeviceID device_ = 0;
};

void WaitUntil(const std::function<bool()>& condition) {
    while (!condition()) std::this_thread::sleep_for(std::chrono::microseconds(100));
}

}  // namespace

int PressDelayMs(int run) { return 20 + (run * 37) % 23; }

double FloorStartMs(const std::string& file, bool warm, int runs) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        Floor floor({file});
        if (warm) floor.OpenDevice();
        std::this_thread::sleep_for(std::chrono::milliseconds(PressDelayMs(i)));
        const Clock::time_point pressed = Clock::now();
        floor.Go();
        if (!warm) floor.OpenDevice();
        WaitUntil([&] { return floor.FirstFrame() >= pressed; });
        times.push_back(std::chrono::duration<double, std::milli>(floor.FirstFrame() - pressed).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void FloorPlayQueue(const std::vector<std::string>& files) {
    Floor floor(files);
    floor.OpenDevice();
    floor.Go();
    floor.WaitUntilDone();
    // What the device holds is heard before it closes.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

}  // namespace playback_bench
