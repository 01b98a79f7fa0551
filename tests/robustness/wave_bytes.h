// Wave files spelled out byte by byte, so that a test can break exactly the
// field it means to: chunks with any declared size, format chunks with any
// values, and sample data whose every sample is audible (never zero), so
// that what reaches the output shows where the sound starts and ends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wave_bytes {

std::string U16(unsigned value);
std::string U32(std::uint32_t value);

// A chunk: its four-letter name, the size it declares, its body, and the pad
// byte a body of odd size is followed by (left off with pad false).
std::string Chunk(std::string_view name, std::string_view body, bool pad = true);
std::string ChunkDeclaring(std::string_view name, std::uint32_t declared, std::string_view body);

// "RIFF", the size of what follows, "WAVE", then the chunks.
std::string Riff(std::string_view chunks);
std::string RiffDeclaring(std::uint32_t declared, std::string_view chunks);

// The 16 bytes of a format chunk's body, every field given.
std::string Format(unsigned tag, unsigned channels, std::uint32_t rate, unsigned block_align, unsigned bits);
// Integer PCM with its fields consistent.
std::string PcmFormat(unsigned channels, std::uint32_t rate, unsigned bits);
// WAVE_FORMAT_EXTENSIBLE (40 bytes) for integer PCM, with the given channel
// mask and sub-format GUID.
std::string ExtensibleFormat(unsigned channels, std::uint32_t rate, unsigned bits, std::uint32_t channel_mask,
                             std::string_view sub_format);
// The GUID of integer PCM, and the standard GUID tail under another tag.
std::string PcmGuid();
std::string GuidOfTag(unsigned tag);

// Interleaved 16-bit samples, never zero; seed tells two sounds apart.
std::vector<std::int16_t> Samples16(std::size_t frames, unsigned channels, std::uint32_t seed);
std::string Bytes16(const std::vector<std::int16_t>& samples);
// 8-bit unsigned samples, never the silent 128.
std::vector<std::uint8_t> Samples8(std::size_t frames, unsigned channels, std::uint32_t seed);
std::string Bytes8(const std::vector<std::uint8_t>& samples);

// IEEE floats as a float file holds them, any value (NaN, infinities) as it is.
std::string BytesFloat(const std::vector<float>& samples);
std::string BytesDouble(const std::vector<double>& samples);
// A complete file of 32-bit or 64-bit floats (WAVE_FORMAT_IEEE_FLOAT).
std::string FloatWave(const std::vector<float>& samples, unsigned channels, std::uint32_t rate);
std::string DoubleWave(const std::vector<double>& samples, unsigned channels, std::uint32_t rate);

// As the output carries them: floats, each frame spread to out_channels
// when the sound is mono.
std::vector<float> Heard16(const std::vector<std::int16_t>& samples, unsigned channels, unsigned out_channels);
std::vector<float> Heard8(const std::vector<std::uint8_t>& samples, unsigned channels, unsigned out_channels);

// A complete 16-bit PCM file of the given sound.
std::string PcmWave16(const std::vector<std::int16_t>& samples, unsigned channels, std::uint32_t rate);

}  // namespace wave_bytes
