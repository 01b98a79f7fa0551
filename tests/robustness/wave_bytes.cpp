/*
 * Builds wave files as byte strings from the inside out: numbers become low-byte-first bytes,
 * these become format and sample bodies, bodies become chunks, and the chunks are wrapped in a
 * RIFF header. Fields are written as given, without checks, so inconsistent files can be made as
 * easily as sound ones. The sample makers repeat the same sequence for the same seed, and the
 * Heard functions turn those same samples into the floats to compare with the output.
 */
#include "tests/robustness/wave_bytes.h"

#include <cstring>

namespace wave_bytes {

namespace {

// The GUID tail shared by every sub-format named by a format tag.
constexpr char kGuidTail[] = "\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71";

// Copies the samples in the machine's own byte order, unlike Bytes16, so the bytes match the wave
// format on a little-endian machine.
template <typename T>
std::string RawBytes(const std::vector<T>& samples) {
    std::string bytes(samples.size() * sizeof(T), '\0');
    // An empty vector may return a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!samples.empty()) std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

// One step of a linear congruential generator, wrapping modulo 2^32. The low eight bits are
// dropped because they repeat with short periods in such a generator.
std::uint32_t Next(std::uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

}  // namespace

std::string U16(unsigned value) {
    // Bits above the sixteenth are dropped. For example, 44100 is 0xAC44 and becomes the bytes 44
    // AC.
    return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

std::string U32(std::uint32_t value) { return U16(value & 0xFFFF) + U16(value >> 16); }

std::string Chunk(std::string_view name, std::string_view body, bool pad) {
    std::string chunk = ChunkDeclaring(name, static_cast<std::uint32_t>(body.size()), body);
    // The declared size leaves the pad byte out: a body of 3 bytes declares 3 but the chunk takes
    // 8 + 3 + 1 = 12 bytes.
    if (pad && body.size() % 2 == 1) chunk += '\0';
    return chunk;
}

std::string ChunkDeclaring(std::string_view name, std::uint32_t declared, std::string_view body) {
    // The name goes in unpadded, so it must already be four bytes long, as "fmt " is with its
    // trailing space.
    std::string chunk(name);
    chunk += U32(declared);
    chunk += body;
    return chunk;
}

// The 4 counts the "WAVE" word; the "RIFF" word and the size field itself are not counted.
std::string Riff(std::string_view chunks) { return RiffDeclaring(static_cast<std::uint32_t>(chunks.size() + 4), chunks); }

std::string RiffDeclaring(std::uint32_t declared, std::string_view chunks) {
    std::string file = "RIFF" + U32(declared) + "WAVE";
    file += chunks;
    return file;
}

std::string Format(unsigned tag, unsigned channels, std::uint32_t rate, unsigned block_align, unsigned bits) {
    // The fourth field is the bytes per second, derived here: 44100 frames of 4 bytes give 176400.
    // The product wraps at 32 bits for extreme values.
    return U16(tag) + U16(channels) + U32(rate) + U32(rate * block_align) + U16(block_align) + U16(bits);
}

std::string PcmFormat(unsigned channels, std::uint32_t rate, unsigned bits) {
    // Whole bytes per sample are assumed, since the division rounds down: 16-bit stereo gives 2 *
    // 2 = 4.
    return Format(1, channels, rate, channels * (bits / 8), bits);
}

std::string ExtensibleFormat(unsigned channels, std::uint32_t rate, unsigned bits, std::uint32_t channel_mask,
                             std::string_view sub_format) {
    std::string body = Format(0xFFFE, channels, rate, channels * (bits / 8), bits);
    // The 22 counts what follows it: 2 bytes of valid bits, 4 of channel mask and 16 of GUID. It
    // stays 22 even if sub_format has another length.
    body += U16(22) + U16(bits) + U32(channel_mask);
    body += sub_format;
    return body;
}

// The length is passed explicitly because the tail begins with zero bytes, at which a plain C
// string would end. The -1 drops the literal's own terminator, leaving 2 + 14 = 16 bytes.
std::string GuidOfTag(unsigned tag) { return U16(tag) + std::string(kGuidTail, sizeof kGuidTail - 1); }

std::string PcmGuid() { return GuidOfTag(1); }

std::vector<std::int16_t> Samples16(std::size_t frames, unsigned channels, std::uint32_t seed) {
    std::vector<std::int16_t> samples;
    // The added constant differs from the one in Samples8, so the same seed starts the two
    // generators at different states.
    std::uint32_t state = seed * 2654435761u + 7u;
    for (std::size_t i = 0; i < frames * channels; ++i) {
        // Values run from -20000 to 19999; a remainder of 20000 would give silence and is replaced
        // by 1 below.
        int value = static_cast<int>(Next(state) % 40000) - 20000;
        samples.push_back(static_cast<std::int16_t>(value == 0 ? 1 : value));
    }
    return samples;
}

std::string Bytes16(const std::vector<std::int16_t>& samples) {
    std::string bytes;
    // The cast to unsigned keeps the two's complement bits: -2 becomes 0xFFFE, written as FE FF.
    for (std::int16_t s : samples) bytes += U16(static_cast<std::uint16_t>(s));
    return bytes;
}

std::vector<std::uint8_t> Samples8(std::size_t frames, unsigned channels, std::uint32_t seed) {
    std::vector<std::uint8_t> samples;
    std::uint32_t state = seed * 2654435761u + 11u;
    for (std::size_t i = 0; i < frames * channels; ++i) {
        // Values run from 28 to 227, so the sum fits a byte; the silent 128 is moved to 129.
        auto value = static_cast<std::uint8_t>(Next(state) % 200 + 28);
        samples.push_back(value == 128 ? 129 : value);
    }
    return samples;
}

std::string Bytes8(const std::vector<std::uint8_t>& samples) { return std::string(samples.begin(), samples.end()); }

namespace {

// Mono samples a, b with two output channels become a, a, b, b. Sound with more channels passes
// through unchanged whatever out_channels says, so the caller must ask for a matching count.
template <typename Sample, typename ToFloat>
std::vector<float> Spread(const std::vector<Sample>& samples, unsigned channels, unsigned out_channels, ToFloat to_float) {
    std::vector<float> heard;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (channels == 1) {
            heard.insert(heard.end(), out_channels, to_float(samples[i]));
        } else {
            heard.push_back(to_float(samples[i]));
        }
    }
    return heard;
}

}  // namespace

std::vector<float> Heard16(const std::vector<std::int16_t>& samples, unsigned channels, unsigned out_channels) {
    // Dividing by a power of two is exact for 16-bit values, so results can be compared exactly:
    // 16384 gives 0.5.
    return Spread(samples, channels, out_channels, [](std::int16_t s) { return static_cast<float>(s) / 32768.0f; });
}

std::vector<float> Heard8(const std::vector<std::uint8_t>& samples, unsigned channels, unsigned out_channels) {
    // Centres on 128 before scaling: 28 gives -100 / 128 = -0.78125.
    return Spread(samples, channels, out_channels,
                  [](std::uint8_t s) { return static_cast<float>(static_cast<int>(s) - 128) / 128.0f; });
}

std::string PcmWave16(const std::vector<std::int16_t>& samples, unsigned channels, std::uint32_t rate) {
    return Riff(Chunk("fmt ", PcmFormat(channels, rate, 16)) + Chunk("data", Bytes16(samples)));
}

std::string BytesFloat(const std::vector<float>& samples) { return RawBytes(samples); }
std::string BytesDouble(const std::vector<double>& samples) { return RawBytes(samples); }

std::string FloatWave(const std::vector<float>& samples, unsigned channels, std::uint32_t rate) {
    return Riff(Chunk("fmt ", Format(3, channels, rate, channels * 4, 32)) + Chunk("data", BytesFloat(samples)));
}

std::string DoubleWave(const std::vector<double>& samples, unsigned channels, std::uint32_t rate) {
    return Riff(Chunk("fmt ", Format(3, channels, rate, channels * 8, 64)) + Chunk("data", BytesDouble(samples)));
}

}  // namespace wave_bytes
