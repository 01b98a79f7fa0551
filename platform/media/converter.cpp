#include "platform/media/converter.h"

#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace media {

void MapChannelLayout(const float* in, std::size_t count, int in_channels, int out_channels, float* out) {
    const std::size_t ic = static_cast<std::size_t>(in_channels);
    const std::size_t oc = static_cast<std::size_t>(out_channels);
    for (std::size_t f = 0; f < count; ++f, in += ic, out += oc) {
        if (ic == 1) {
            std::fill(out, out + oc, in[0]);
            continue;
        }
        for (std::size_t o = 0; o < oc; ++o) {
            float sum = 0;
            int joined = 0;
            for (std::size_t c = o; c < ic; c += oc, ++joined) sum += in[c];
            out[o] = joined ? sum / static_cast<float>(joined) : 0.0f;
        }
    }
}

Result<std::unique_ptr<Converter>> Converter::Create(FrameFormat in, FrameFormat out, std::uint64_t total_frames) {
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
    auto* converter = new (std::nothrow) Converter(in, out, expected, resampler);
    if (!converter) {
        soxr_delete(resampler);
        return Error{ErrorKind::OutOfMemory};
    }
    return std::unique_ptr<Converter>(converter);
}

Converter::Converter(FrameFormat in, FrameFormat out, std::uint64_t expected_frames, soxr* resampler)
    : in_(in), out_(out), expected_frames_(expected_frames), resampler_(resampler) {}

Converter::~Converter() { soxr_delete(resampler_); }

const float* Converter::MapChannels(const float* in, std::size_t count) {
    if (in_.channels == out_.channels) return in;
    mapped_.resize(count * static_cast<std::size_t>(out_.channels));
    MapChannelLayout(in, count, in_.channels, out_.channels, mapped_.data());
    return mapped_.data();
}

void Converter::Process(const float* in, std::size_t count, std::vector<float>& out) {
    const std::size_t from = out.size();
    const float* frames = MapChannels(in, count);
    if (resampler_) {
        Resample(frames, count, out);
    } else {
        out.insert(out.end(), frames, frames + count * static_cast<std::size_t>(out_.channels));
    }
    KeepExpected(out, from);
}

void Converter::Resample(const float* in, std::size_t count, std::vector<float>& out) {
    const std::size_t oc = static_cast<std::size_t>(out_.channels);
    const double ratio = static_cast<double>(out_.rate) / in_.rate;
    // With in null the resampler is flushed; it is called until it gives nothing more.
    for (;;) {
        std::size_t room = static_cast<std::size_t>(std::ceil(count * ratio)) + 1024;
        std::size_t base = out.size();
        out.resize(base + room * oc);
        std::size_t used = 0;
        std::size_t made = 0;
        soxr_process(resampler_, in, in ? count : 0, in ? &used : nullptr, out.data() + base, room, &made);
        out.resize(base + made * oc);
        if (in) {
            in += used * oc;
            count -= used;
            if (count == 0 || (used == 0 && made == 0)) return;
        } else if (made == 0) {
            return;
        }
    }
}

void Converter::Finish(std::vector<float>& out, bool exact_length) {
    const std::size_t from = out.size();
    if (resampler_) Resample(nullptr, 0, out);
    KeepExpected(out, from);
    const std::size_t oc = static_cast<std::size_t>(out_.channels);
    if (exact_length && produced_frames_ < expected_frames_) {
        out.resize(out.size() + static_cast<std::size_t>(expected_frames_ - produced_frames_) * oc, 0.0f);
        produced_frames_ = expected_frames_;
    }
}

// Counts what was appended from index from on and drops whatever would run past the exact length.
void Converter::KeepExpected(std::vector<float>& out, std::size_t appended_from) {
    const std::size_t oc = static_cast<std::size_t>(out_.channels);
    std::uint64_t appended = (out.size() - appended_from) / oc;
    std::uint64_t allowed = expected_frames_ - produced_frames_;
    if (appended > allowed) {
        out.resize(appended_from + static_cast<std::size_t>(allowed) * oc);
        appended = allowed;
    }
    produced_frames_ += appended;
}

}  // namespace media
