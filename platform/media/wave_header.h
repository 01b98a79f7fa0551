// The chunk structure of a wave file, read and checked before the decoder
// sees the file.
//
// libsndfile accepts a data chunk that runs past the end of the file and
// decodes ADPCM to whole blocks; this scan catches the first and finds the
// fact chunk's true length for the second. Every field is checked against the
// file's length before it is used.
#pragma once

#include "platform/media/error.h"

#include <cstdint>
#include <optional>

namespace media {

enum class Container { Riff, Rf64, Wave64 };

inline constexpr std::uint16_t wave_format_pcm = 0x0001;
inline constexpr std::uint16_t wave_format_ms_adpcm = 0x0002;
inline constexpr std::uint16_t wave_format_float = 0x0003;
inline constexpr std::uint16_t wave_format_alaw = 0x0006;
inline constexpr std::uint16_t wave_format_mulaw = 0x0007;
inline constexpr std::uint16_t wave_format_ima_adpcm = 0x0011;
inline constexpr std::uint16_t wave_format_extensible = 0xFFFE;

struct WaveLayout {
    Container container = Container::Riff;
    std::uint16_t format_tag = 0;  // the sub-format's tag for WAVE_FORMAT_EXTENSIBLE
    std::uint16_t channels = 0;
    std::uint32_t sample_rate = 0;
    std::uint16_t block_align = 0;
    std::uint16_t bits_per_sample = 0;
    std::uint16_t samples_per_block = 0;  // ADPCM only; 0 when the format does not say
    std::uint32_t channel_mask = 0;       // WAVE_FORMAT_EXTENSIBLE only; 0 when the format does not say
    std::uint64_t data_offset = 0;
    std::uint64_t data_size = 0;
    std::optional<std::uint64_t> fact_frames;
};

// Reads the layout of the open file fd, file_size bytes long, with pread (the
// file position is left alone). NotWave for any other kind of file; Malformed
// for a wave file whose chunks do not hold together or that is cut off;
// FileUnreadable when reading fails.
Result<WaveLayout> ScanWaveHeader(int fd, std::uint64_t file_size);

}  // namespace media
