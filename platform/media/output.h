// The seam between the shared output and whatever plays its frames: SDL's
// audio device in the program, a capture that a test pulls from in tests.
//
// Threads: the shared output calls Open, Start, Lost and Close one at a time,
// under its own lock. From Start until Close returns, the source's Fill may
// run at any moment on the output's own thread; an output that a test pulls
// from runs it on the test's thread instead and has no thread of its own.
//
// Fill is called with a buffer of frames in the opened format and must fill
// it whole without waiting for anything: what it has not got is silence.
#pragma once

#include "platform/media/error.h"
#include "platform/media/frame_format.h"

#include <cstddef>
#include <memory>

namespace media {

class OutputSource {
public:
    virtual void Fill(float* frames, std::size_t count) = 0;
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
    // Frames per Fill: how long the output plays ahead of its source.
    std::size_t buffer_frames = 0;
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
    // The output has gone since it opened (unplugged, its sound server
    // ended): whatever it plays now reaches nobody.
    virtual bool Lost() = 0;
    // Returns once no fill runs, nor will.
    virtual void Close() = 0;
};

// The program's output: SDL's default audio device.
std::unique_ptr<Output> MakeSdlOutput();

}  // namespace media
