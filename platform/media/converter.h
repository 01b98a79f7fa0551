// Turns a play's frames from the file's rate and channels into the output's,
// with nothing lost: the resampler (libsoxr, high quality) is flushed at the
// end and the result is exactly round(frames * out / in) frames long.
//
// Channels are mixed by loudspeaker position (channel_layout.h). Samples
// that are not numbers become silence and every sample is held to full
// scale, before the resampler and after it, so that no damaged file can make
// the output louder than full scale.
//
// The converted frames are handed on in pieces of at most piece_frames, as
// they are made, so that memory stays the same whatever the rates: a file of
// 1 Hz turns each of its frames into tens of thousands, and its taker (the
// play's decoder, which waits for the output to make room) can stop between
// any two pieces. Used by one decoder thread.
#pragma once

#include "platform/media/error.h"
#include "platform/media/frame_format.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct soxr;

namespace media {

class Converter {
public:
    // Takes count converted frames (count * out.channels floats); false stops the conversion.
    using Take = std::function<bool(const float* frames, std::size_t count)>;
    static constexpr std::size_t piece_frames = 4096;

    // total_frames: how many input frames the play will pass, so that the output length is exact.
    static Result<std::unique_ptr<Converter>> Create(FrameFormat in, FrameFormat out, std::uint64_t total_frames);
    ~Converter();
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts count input frames and hands the result on. False as soon as
    // take has said stop: the rest of this input is not converted.
    bool Process(const float* in, std::size_t count, const Take& take);
    // After the last input: hands on what the resampler still holds, and with
    // exact_length the few frames of rounding that make the length exact.
    bool Finish(const Take& take, bool exact_length);

private:
    Converter(FrameFormat in, FrameFormat out, std::uint64_t expected_frames, soxr* resampler);
    void Map(const float* in, std::size_t count);
    bool Resample(const float* in, std::size_t count, const Take& take);
    bool Hand(float* frames, std::size_t count, const Take& take);

    FrameFormat in_;
    FrameFormat out_;
    std::uint64_t expected_frames_;
    std::uint64_t produced_frames_ = 0;
    soxr* resampler_;
    std::vector<float> matrix_;
    bool identity_ = false;
    std::vector<float> mapped_;  // piece_frames input frames in the output's channels
    std::vector<float> piece_;   // what the resampler gives, one piece at a time
};

}  // namespace media
