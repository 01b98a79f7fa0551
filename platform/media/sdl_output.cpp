// The sound output where no PulseAudio-protocol server answers, or where
// the user names one of SDL's backends: SDL's default audio device, on the
// backend audio_driver.h chooses. With that choice, the only file of the
// layer that speaks to SDL. SDL plays a silence of its own wherever a fill
// has none, so it plays every fill whole.
#include "platform/media/output.h"

#include "platform/media/audio_driver.h"

#include <algorithm>

#include <SDL.h>

#include <cstdlib>

namespace media {

namespace {

// About 20 ms per callback at any rate. A sound server plays a stream with
// about one such buffer queued, so a shorter one breaks up as soon as the
// machine is busy; a play that starts on a running output waits for the next
// callback, at most this long.
Uint16 BufferFrames(int rate) {
    Uint16 frames = 256;
    while (frames < 8192 && frames * 50 < rate) frames = static_cast<Uint16>(frames * 2);
    return frames;
}

// What a desktop's volume mixer shows for the stream, beside the
// application's name (audio_driver.cpp). SDL names a stream when it opens,
// and the output stays open from file to file, so the stream is named after
// the program rather than after the file playing.
void NameTheStream() {
    SDL_SetHint(SDL_HINT_APP_NAME, "Morvane");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "Morvane");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, "music");
    // SDL's PulseAudio backend passes on no role and no icon; the sound
    // server's client library takes its properties from the environment as
    // well. One the user set stays.
    setenv("PULSE_PROP_application.icon_name", "morvane", 0);
    setenv("PULSE_PROP_media.role", "music", 0);
}

// The channel count of the default sink, where the driver can tell it.
int SinkChannels() {
    SDL_AudioSpec sink{};
    if (SDL_GetDefaultAudioInfo(nullptr, &sink, 0) != 0) return 0;
    return sink.channels;
}

class SdlOutput final : public Output {
public:
    ~SdlOutput() override { Close(); }

    Result<OpenedOutput> Open(FrameFormat wanted, OutputSource& source) override {
        NameTheStream();
        // SIGINT and SIGTERM are the program's to handle: SDL's own handlers would swallow them.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (!StartAudio()) return Error{ErrorKind::NoOutput};
        const int sink_channels = SinkChannels();
        SDL_AudioSpec want{};
        want.freq = wanted.rate;
        want.format = AUDIO_F32SYS;
        // SDL plays at most eight channels and refuses a device asked for
        // more; a sink of more gets eight, which SDL's backend maps onto it.
        want.channels = static_cast<Uint8>(std::clamp(sink_channels > 0 ? sink_channels : wanted.channels, 1, 8));
        want.samples = BufferFrames(want.freq);
        want.callback = &SdlOutput::Callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                      SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
        if (device_ == 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return Error{ErrorKind::NoOutput};
        }
        // The device opens paused: neither is read before Start.
        source_ = &source;
        frame_floats_ = have.channels;
        return OpenedOutput{FrameFormat{have.freq, have.channels}, have.samples};
    }

    void Start() override { SDL_PauseAudioDevice(device_, 0); }

    // SDL keeps a lost device open and calling back; only its status tells.
    bool Lost() override { return device_ != 0 && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED; }

    void Close() override {
        if (device_ == 0) return;
        SDL_CloseAudioDevice(device_);
        device_ = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

private:
    static void Callback(void* self, Uint8* bytes, int length) {
        auto* output = static_cast<SdlOutput*>(self);
        const std::size_t frames = static_cast<std::size_t>(length) / sizeof(float) / output->frame_floats_;
        output->source_->Fill(reinterpret_cast<float*>(bytes), frames, 0);
    }

    SDL_AudioDeviceID device_ = 0;
    OutputSource* source_ = nullptr;
    std::size_t frame_floats_ = 1;
};

}  // namespace

std::unique_ptr<Output> MakeSdlOutput() { return std::make_unique<SdlOutput>(); }

}  // namespace media
