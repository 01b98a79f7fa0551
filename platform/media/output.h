// The seam between the shared output and whatever plays its frames: a sound
// server's stream (pulse_output.cpp) or SDL's audio device in the program, a
// capture that a test pulls from in tests.
//
// Threads: the shared output calls Open, Start, Kick, Flush, Lost and Close
// one at a time, under its own lock. From Start until Close returns, the
// source's Fill may run at any moment, one fill at a time, on the output's
// own thread or on the thread that kicks it; an output that a test pulls
// from runs it on the test's thread instead and has no thread of its own.
//
// Fill is called with a buffer of frames in the opened format and must fill
// it whole without waiting for anything: what it has not got is silence. It
// returns how many frames at the start of the buffer are sound; the rest is
// silence. An output that plays only sound (OpenedOutput::plays_only_sound)
// plays just those, holds what it has been given until it is heard, and
// fills again when kicked, so that a stream's next frames join what it
// holds with no silence between them.
#pragma once

#include "platform/media/error.h"
#include "platform/media/frame_format.h"

#include <cstddef>
#include <memory>

namespace media {

class OutputSource {
public:
    // held: frames given by earlier fills that the output still holds and
    // has not yet played (0 for an output that holds none beyond the fill).
    virtual std::size_t Fill(float* frames, std::size_t count, std::size_t held) = 0;
    // How many frames Fill could give now before it runs short of a decoder
    // that is still at work. An output that keeps its own time never asks; one
    // pulled at a test's pace pulls no more, so that what it records does not
    // depend on how fast the decoders ran.
    virtual std::size_t Ready() const = 0;

protected:
    ~OutputSource() = default;
};

struct OpenedOutput {
    FrameFormat format;
    // Frames per Fill: how long the output plays ahead of its source; for
    // an output that plays only sound, how much it asks for at a time.
    std::size_t buffer_frames = 0;
    // The output plays only the sound a fill returns, never silence of its
    // own between fills; it fills again when kicked.
    bool plays_only_sound = false;
};

class Output {
public:
    virtual ~Output() = default;
    // Brings the output up at wanted's rate where it can, otherwise the
    // nearest it plays, and in the sink's own channel layout where the output
    // can tell it, otherwise wanted's; no fill runs until Start. NoOutput
    // when there is no sound output.
    virtual Result<OpenedOutput> Open(FrameFormat wanted, OutputSource& source) = 0;
    virtual void Start() = 0;
    // The source has frames again after a fill that came short: an output
    // that plays only sound fills now, as far as it has room.
    virtual void Kick() {}
    // Drops what the output holds and has not played yet.
    virtual void Flush() {}
    // The output has gone since it opened (unplugged, its sound server
    // ended): whatever it plays now reaches nobody.
    virtual bool Lost() = 0;
    // Returns once no fill runs, nor will.
    virtual void Close() = 0;
};

// The program's output: a stream of the PulseAudio-protocol sound server
// where one answers (PulseAudio, or PipeWire's PulseAudio server), otherwise
// SDL's default audio device; SDL's alone when SDL_AUDIODRIVER names one of
// its backends.
std::unique_ptr<Output> MakeSystemOutput();
// SDL's default audio device.
std::unique_ptr<Output> MakeSdlOutput();
// A stream of the PulseAudio-protocol server; its Open fails with NoOutput
// when no such server can be reached, and with ServerWithoutOutput when one
// took the connection but gave no stream (no sink, or no answer in time).
std::unique_ptr<Output> MakePulseOutput();

}  // namespace media
