// A play's road from the file to the output's format: the file is read
// block by block and each block converted, the converted frames handed on
// piece by piece as they are made. Both a play's decoder thread and the fuzz
// target go this way.
#pragma once

#include "platform/media/converter.h"
#include "platform/media/wave_file.h"

#include <cstdint>

namespace media {

// The frames read from a file at a time.
inline constexpr std::size_t decode_block_frames = 2048;

enum class DecodeEnd {
    Complete,    // every frame read, converted and taken, the converter finished
    Stopped,     // take said stop; nothing more was read
    ReadFailed,  // the file ended early; what was read has been taken, without the rounding frames
};

// Reads frames frames from file's position on and hands them, converted, to take.
DecodeEnd DecodeRange(WaveFile& file, Converter& converter, std::uint64_t frames, const Converter::Take& take);

}  // namespace media
