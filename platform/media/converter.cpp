#include "platform/media/converter.h"

#include "platform/media/channel_layout.h"

#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace media {

namespace {

// No file or output has more; a frame of the input fits on the stack.
constexpr int max_channels = 8;

float Sane(float sample) {
    if (!std::isfinite(sample)) return 0.0f;
    return std::clamp(sample, -1.0f, 1.0f);
}

bool IsIdentity(const std::vector<float>& matrix, std::size_t channels) {
    for (std::size_t o = 0; o < channels; ++o) {
        for (std::size_t i = 0; i < channels; ++i) {
            if (matrix[o * channels + i] != (o == i ? 1.0f : 0.0f)) return false;
        }
    }
    return true;
}

}  // namespace

Result<std::unique_ptr<Converter>> Converter::Create(FrameFormat in, FrameFormat out, std::uint64_t total_frames) {
    auto valid = [](FrameFormat f) { return f.rate > 0 && f.channels > 0 && f.channels <= max_channels; };
    if (!valid(in) || !valid(out)) return Error{ErrorKind::Internal};
    soxr* resampler = nullptr;
    if (in.rate != out.rate) {
        soxr_error_t error = nullptr;
        soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
        soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
        resampler = soxr_create(in.rate, out.rate, static_cast<unsigned>(out.channels), &error, &io, &quality, nullptr);
        if (error || !resampler) return Error{ErrorKind::Internal};
    }
    // The resampler's own rounding of the whole length, which the output keeps to the frame.
    auto expected = static_cast<std::uint64_t>(
        std::llround(static_cast<long double>(total_frames) * out.rate / in.rate));
    try {
        return std::unique_ptr<Converter>(new Converter(in, out, expected, resampler));
    } catch (const std::bad_alloc&) {
        soxr_delete(resampler);
        return Error{ErrorKind::OutOfMemory};
    }
}

Converter::Converter(FrameFormat in, FrameFormat out, std::uint64_t expected_frames, soxr* resampler)
    : in_(in),
      out_(out),
      expected_frames_(expected_frames),
      resampler_(resampler),
      matrix_(MixMatrix(FileLayout(in.channels, in.channel_mask), OutputLayout(out.channels))),
      identity_(in.channels == out.channels && IsIdentity(matrix_, static_cast<std::size_t>(in.channels))),
      mapped_(piece_frames * static_cast<std::size_t>(out.channels)),
      piece_(resampler ? piece_frames * static_cast<std::size_t>(out.channels) : 0) {}

Converter::~Converter() { soxr_delete(resampler_); }

// Into mapped_: count frames (at most a piece), made sane and mixed to the output's channels.
void Converter::Map(const float* in, std::size_t count) {
    const std::size_t ic = static_cast<std::size_t>(in_.channels);
    const std::size_t oc = static_cast<std::size_t>(out_.channels);
    float* out = mapped_.data();
    if (identity_) {
        std::transform(in, in + count * ic, out, Sane);
        return;
    }
    float frame[max_channels];
    for (std::size_t f = 0; f < count; ++f, in += ic, out += oc) {
        for (std::size_t i = 0; i < ic; ++i) frame[i] = Sane(in[i]);
        for (std::size_t o = 0; o < oc; ++o) {
            const float* gains = matrix_.data() + o * ic;
            float sum = 0.0f;
            for (std::size_t i = 0; i < ic; ++i) sum += gains[i] * frame[i];
            out[o] = sum;
        }
    }
}

bool Converter::Process(const float* in, std::size_t count, const Take& take) {
    const std::size_t ic = static_cast<std::size_t>(in_.channels);
    while (count > 0) {
        const std::size_t n = std::min(count, piece_frames);
        Map(in, n);
        bool going = resampler_ ? Resample(mapped_.data(), n, take) : Hand(mapped_.data(), n, take);
        if (!going) return false;
        in += n * ic;
        count -= n;
    }
    return true;
}

// With in null the resampler is flushed. Each call of the resampler makes at
// most a piece; it is called until it has taken all the input and has no
// whole piece more to give.
bool Converter::Resample(const float* in, std::size_t count, const Take& take) {
    const std::size_t oc = static_cast<std::size_t>(out_.channels);
    for (;;) {
        std::size_t used = 0;
        std::size_t made = 0;
        soxr_process(resampler_, in, in ? count : 0, in ? &used : nullptr, piece_.data(), piece_frames, &made);
        if (made > 0 && !Hand(piece_.data(), made, take)) return false;
        if (in) {
            in += used * oc;
            count -= used;
            if (count == 0 && made < piece_frames) return true;
            if (used == 0 && made == 0) return true;
        } else if (made == 0) {
            return true;
        }
    }
}

bool Converter::Finish(const Take& take, bool exact_length) {
    if (resampler_ && !Resample(nullptr, 0, take)) return false;
    if (!exact_length) return true;
    std::fill(mapped_.begin(), mapped_.end(), 0.0f);
    while (produced_frames_ < expected_frames_) {
        auto n = static_cast<std::size_t>(std::min<std::uint64_t>(expected_frames_ - produced_frames_, piece_frames));
        if (!Hand(mapped_.data(), n, take)) return false;
    }
    return true;
}

// Holds the frames to full scale (the resampler's ringing may overshoot it)
// and hands on those that fit within the exact length.
bool Converter::Hand(float* frames, std::size_t count, const Take& take) {
    const std::size_t oc = static_cast<std::size_t>(out_.channels);
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(count, expected_frames_ - produced_frames_));
    if (n == 0) return true;
    for (float* s = frames; s != frames + n * oc; ++s) *s = std::clamp(*s, -1.0f, 1.0f);
    produced_frames_ += n;
    return take(frames, n);
}

}  // namespace media
