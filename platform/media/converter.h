// Turns a play's frames from the file's rate and channel count into the
// output's, with nothing lost: the resampler (libsoxr, high quality) is
// flushed at the end and the result is exactly round(frames * out / in)
// frames long. Used by one decoder thread.
#pragma once

#include "platform/media/error.h"

#include <cstdint>
#include <memory>
#include <vector>

struct soxr;

namespace media {

struct FrameFormat {
    int rate = 0;
    int channels = 0;
};

class Converter {
public:
    // total_frames: how many input frames the play will pass, so that the output length is exact.
    static Result<std::unique_ptr<Converter>> Create(FrameFormat in, FrameFormat out, std::uint64_t total_frames);
    ~Converter();
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Appends the converted frames of count input frames to out.
    void Process(const float* in, std::size_t count, std::vector<float>& out);
    // After the last input: appends what the resampler still holds, and with
    // exact_length the few frames of rounding that make the length exact.
    void Finish(std::vector<float>& out, bool exact_length);

private:
    Converter(FrameFormat in, FrameFormat out, std::uint64_t expected_frames, soxr* resampler);
    const float* MapChannels(const float* in, std::size_t count);
    void Resample(const float* in, std::size_t count, std::vector<float>& out);
    void KeepExpected(std::vector<float>& out, std::size_t appended_from);

    FrameFormat in_;
    FrameFormat out_;
    std::uint64_t expected_frames_;
    std::uint64_t produced_frames_ = 0;
    soxr* resampler_;
    std::vector<float> mapped_;
};

// Interleaved channel mapping: one channel goes to every output channel, many
// to one are averaged, otherwise input channel c joins output channel c mod out.
void MapChannelLayout(const float* in, std::size_t count, int in_channels, int out_channels, float* out);

}  // namespace media
