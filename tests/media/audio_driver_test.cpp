// The backend the output starts on: the one the user names in
// SDL_AUDIODRIVER, as named; else PulseAudio's, and where no server speaks
// its protocol, SDL's own choice.
#include "platform/media/audio_driver.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets an environment variable (or unsets it, for nullopt) for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// The backend StartAudio starts on, or "" when it starts none.
std::string StartedBackend() {
    if (!media::StartAudio()) return "";
    std::string name = SDL_GetCurrentAudioDriver();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return name;
}

TEST(StartAudio, ABackendTheUserNamesIsTakenWithNoOtherAfterIt) {
    const struct {
        const char* named;
        const char* started;
    } cases[] = {
        {"dummy", "dummy"},
        {"none-such", ""},
    };
    ScopedEnv no_server("PULSE_SERVER", "unix:/nonexistent/pulse/native");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        ScopedEnv named("SDL_AUDIODRIVER", c.named);
        EXPECT_EQ(StartedBackend(), c.started);
    }
}

TEST(StartAudio, WithNoPulseAudioServerSdlsOwnChoiceApplies) {
    ScopedEnv unnamed("SDL_AUDIODRIVER", std::nullopt);
    ScopedEnv no_server("PULSE_SERVER", "unix:/nonexistent/pulse/native");
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    std::string own;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        own = SDL_GetCurrentAudioDriver();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    EXPECT_NE(own, "pulseaudio");
    EXPECT_EQ(StartedBackend(), own);
}

}  // namespace
