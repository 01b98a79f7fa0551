// One wave file opened for decoding.
//
// Open checks the file through and through (its header, its encoding, what the
// decoder makes of it) so that a file that cannot play fails there, not half
// way. Afterwards the file is read as float frames, interleaved, in its own
// rate and channel count, and ends at its true length: ADPCM is cut to the
// sample count of its fact chunk instead of the decoder's whole blocks.
//
// A WaveFile is used by one thread at a time: the window thread opens it, the
// decoder thread of a play reads it while that play runs.
#pragma once

#include "platform/media/error.h"
#include "platform/media/frame_format.h"

#include <cstddef>
#include <cstdint>
#include <memory>

struct sf_private_tag;

namespace media {

class WaveFile {
public:
    // name is used as given, relative to the current directory.
    static Result<std::unique_ptr<WaveFile>> Open(const char* name);
    ~WaveFile();
    WaveFile(const WaveFile&) = delete;
    WaveFile& operator=(const WaveFile&) = delete;

    int channels() const { return channels_; }
    int sample_rate() const { return sample_rate_; }
    // Which loudspeakers the channels feed; 0 when the file does not say.
    std::uint32_t channel_mask() const { return channel_mask_; }
    FrameFormat format() const { return FrameFormat{sample_rate_, channels_, channel_mask_}; }
    // The frames the file plays, from start to end.
    std::uint64_t frames() const { return frames_; }

    Status Seek(std::uint64_t frame);
    // Reads up to count frames (count * channels() floats) and returns how many
    // it read. Fewer than asked before the end means the file could not be read.
    std::size_t Read(float* out, std::size_t count);

private:
    WaveFile(sf_private_tag* handle, int channels, int sample_rate, std::uint32_t channel_mask, std::uint64_t frames);

    sf_private_tag* handle_;
    int channels_;
    int sample_rate_;
    std::uint32_t channel_mask_;
    std::uint64_t frames_;
    std::uint64_t position_ = 0;
};

}  // namespace media
