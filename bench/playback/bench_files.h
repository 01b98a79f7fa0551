// The benchmark's wave files and the analysis of what SDL's disk driver wrote.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace playback_bench {

// Writes a 16-bit stereo file of noise that is never exactly zero and
// returns its samples as the output carries them (value / 32768).
std::vector<float> WriteNoise(const std::string& path, int rate, std::size_t frames, std::uint32_t seed);
// Writes a 16-bit stereo 44.1 kHz file of data_bytes bytes of sound, in
// large blocks, without keeping it in memory.
void WriteLargeNoise(const std::string& path, std::uint64_t data_bytes);

std::vector<float> ReadFloats(const std::string& path);

// Frames of exact silence the output inserted between consecutive files.
// exact[i] holds file i's samples where the output carries them unchanged;
// an empty entry marks a file converted on the way, whose start is the first
// sound after the previous file and whose length is converted_frames[i].
// Returns -1 when the capture does not hold the files as expected.
long InsertedFrames(const std::vector<float>& capture, const std::vector<std::vector<float>>& exact,
                    const std::vector<std::size_t>& converted_frames);

}  // namespace playback_bench
