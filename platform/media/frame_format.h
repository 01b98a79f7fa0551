// The shape of a run of interleaved float frames: a file's, or the output's.
#pragma once

#include <cstdint>

namespace media {

struct FrameFormat {
    int rate = 0;
    int channels = 0;
    // Which loudspeakers a file's channels feed, as WAVE_FORMAT_EXTENSIBLE
    // gives them; 0 for the usual layout of the channel count. The output's
    // channels are always in its own order for their count.
    std::uint32_t channel_mask = 0;
};

}  // namespace media
