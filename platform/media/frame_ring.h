// A fixed ring of interleaved float frames between one producer thread (a
// play's decoder) and one consumer thread (the sound output's callback).
// Neither side blocks or allocates; each sees the other's frames through the
// two counters alone.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <memory>

namespace media {

class FrameRing {
public:
    // The samples are left as they come: no page of the ring is touched
    // before a frame is written to it.
    FrameRing(int channels, std::size_t capacity_frames)
        : channels_(static_cast<std::size_t>(channels)),
          capacity_(capacity_frames),
          samples_(new float[channels_ * capacity_frames]) {}

    std::size_t capacity() const { return capacity_; }
    // Producer side.
    std::size_t Free() const { return capacity_ - (written_.load(std::memory_order_relaxed) - read_.load(std::memory_order_acquire)); }
    // Consumer side.
    std::size_t Available() const { return written_.load(std::memory_order_acquire) - read_.load(std::memory_order_relaxed); }

    std::size_t Push(const float* frames, std::size_t count) {
        count = std::min(count, Free());
        Pieces(written_.load(std::memory_order_relaxed), count, [&](std::size_t at, std::size_t done, std::size_t n) {
            std::memcpy(Frame(at), frames + done * channels_, n * channels_ * sizeof(float));
        });
        written_.fetch_add(count, std::memory_order_release);
        return count;
    }

    std::size_t Pop(float* frames, std::size_t count) {
        count = std::min(count, Available());
        Pieces(read_.load(std::memory_order_relaxed), count, [&](std::size_t at, std::size_t done, std::size_t n) {
            std::memcpy(frames + done * channels_, Frame(at), n * channels_ * sizeof(float));
        });
        read_.fetch_add(count, std::memory_order_release);
        return count;
    }

private:
    float* Frame(std::size_t index) { return samples_.get() + index * channels_; }

    // Calls copy(ring index, frames done, frame count) for the one or two
    // pieces that count frames from the counter position fill in the ring.
    template <typename Copy>
    void Pieces(std::size_t position, std::size_t count, Copy copy) {
        std::size_t start = position % capacity_;
        std::size_t first = std::min(count, capacity_ - start);
        if (first) copy(start, 0, first);
        if (count > first) copy(0, first, count - first);
    }

    std::size_t channels_;
    std::size_t capacity_;
    std::unique_ptr<float[]> samples_;
    std::atomic<std::size_t> written_{0};
    std::atomic<std::size_t> read_{0};
};

}  // namespace media
