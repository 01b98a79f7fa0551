// One play's frames on their way to the shared output: what a decoder thread
// hands over, in the output's format, and what the output's callback has
// taken of it. A decoder keeps the frames queued ahead of the callback, its
// own and those of the streams before it, within the output's lead.
#pragma once

#include "platform/media/frame_ring.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace media {

struct Stream {
    Stream(int channels, std::size_t lead_frames) : ring(channels, lead_frames) {}

    FrameRing ring;
    // Set by the decoder once its last frame is in the ring.
    std::atomic<bool> complete{false};
    // Set by the decoder once the ring holds enough to start on (the
    // output's prime_frames) or the stream is complete. A stream that would
    // start from silence waits for it, so that its first frames are not
    // followed by a decoder caught short; one that follows straight on from
    // the stream before it starts at once, so that no gap opens between them.
    std::atomic<bool> primed{false};
    // Set by the decoder, with the play's notice, once the callback has come
    // within a buffer or so of the last frame: from then on the stream plays out.
    std::atomic<bool> handed_over{false};
    // Set by the callback once it has taken the last frame of a complete stream.
    std::atomic<bool> drained{false};
    // Set when the stream is taken off the output before its end; nothing more of it is heard.
    std::atomic<bool> cut{false};
    // Frames the callback has taken.
    std::atomic<std::uint64_t> consumed{0};
    // The streams queued before this one when it was appended: their frames
    // count against this stream's lead. Its decoder's own once appended.
    std::vector<std::shared_ptr<Stream>> ahead;
    // When the callback first took a frame of this stream, in steady-clock ticks; 0 before.
    std::atomic<std::int64_t> first_taken_ticks{0};

    bool Gone() const { return cut.load(std::memory_order_acquire) || drained.load(std::memory_order_acquire); }
};

}  // namespace media
