// One play's frames on their way to the shared output: what a decoder thread
// hands over, in the output's format, and what the output's callback has
// taken of it.
#pragma once

#include "platform/media/frame_ring.h"

#include <atomic>
#include <chrono>
#include <cstdint>

namespace media {

struct Stream {
    Stream(int channels, std::size_t lead_frames) : ring(channels, lead_frames) {}

    FrameRing ring;
    // Set by the decoder once its last frame is in the ring.
    std::atomic<bool> complete{false};
    // Set by the callback once it has taken the last frame of a complete stream.
    std::atomic<bool> drained{false};
    // Set when the stream is taken off the output before its end; nothing more of it is heard.
    std::atomic<bool> cut{false};
    // Frames the callback has taken.
    std::atomic<std::uint64_t> consumed{0};
    // Bumped whenever the decoder should look at the stream again (space freed, cut).
    std::atomic<std::uint32_t> wake{0};
    // When the callback first took a frame of this stream, in steady-clock ticks; 0 before.
    std::atomic<std::int64_t> first_taken_ticks{0};

    void Wake() {
        wake.fetch_add(1, std::memory_order_release);
        wake.notify_all();
    }
};

}  // namespace media
