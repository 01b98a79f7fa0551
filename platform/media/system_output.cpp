// The program's output: which one plays, chosen anew at each open.
#include "platform/media/output.h"

#include <cstdlib>

namespace media {

namespace {

// A sound server's stream holds far more than SDL's device lets it (see
// pulse_output.cpp), so it is taken wherever a server answers; SDL plays
// where none does, and wherever the user has named one of SDL's backends.
// A server that took the connection but gave no stream (it has no sink,
// or stopped answering) is not tried again through SDL: SDL's backends
// reach that same server (its PulseAudio backend, and ALSA's default
// through the server's plugin), each waiting its own half minute for one
// that does not answer, and SDL's PulseAudio backend crashes on a server
// with no default sink.
class SystemOutput final : public Output {
public:
    Result<OpenedOutput> Open(FrameFormat wanted, OutputSource& source) override {
        const char* named = std::getenv("SDL_AUDIODRIVER");
        if (!named || !*named) {
            chosen_ = &pulse_;
            Result<OpenedOutput> opened = pulse_->Open(wanted, source);
            if (opened.ok() || opened.error().kind == ErrorKind::ServerWithoutOutput) return opened;
        }
        chosen_ = &sdl_;
        return sdl_->Open(wanted, source);
    }
    void Start() override { (*chosen_)->Start(); }
    void Kick() override { (*chosen_)->Kick(); }
    void Flush() override { (*chosen_)->Flush(); }
    bool Lost() override { return (*chosen_)->Lost(); }
    void Close() override {
        pulse_->Close();
        sdl_->Close();
    }

private:
    std::unique_ptr<Output> pulse_ = MakePulseOutput();
    std::unique_ptr<Output> sdl_ = MakeSdlOutput();
    std::unique_ptr<Output>* chosen_ = &sdl_;
};

}  // namespace

std::unique_ptr<Output> MakeSystemOutput() { return std::make_unique<SystemOutput>(); }

}  // namespace media
