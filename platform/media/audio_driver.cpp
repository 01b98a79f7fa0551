#include "platform/media/audio_driver.h"

#include <SDL.h>

namespace media {

namespace {

constexpr const char* preferred_driver = "pulseaudio";
// The name the sound server's mixer shows for the program's stream; without
// it SDL's PipeWire backend calls every program "SDL Application".
constexpr const char* stream_owner = "Morvane";

}  // namespace

bool StartAudio() {
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, stream_owner);
    // A hint set at normal priority gives way to the environment: it is not
    // taken when the user has named a backend in SDL_AUDIODRIVER.
    const bool preferred = SDL_SetHint(SDL_HINT_AUDIODRIVER, preferred_driver) == SDL_TRUE;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) return true;
    if (!preferred) return false;
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

}  // namespace media
