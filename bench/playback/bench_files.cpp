/*
 * Writes stereo 16-bit noise files and checks a raw float capture of their playback against them.
 * WriteNoise returns the samples as floats, in the form InsertedFrames expects for its exact
 * files, and ReadFloats loads the capture. The check rests on the noise never holding a zero
 * sample, so that zeros in the capture can be told from the files.
 */
#include "bench/playback/bench_files.h"

#include <sndfile.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace playback_bench {

namespace {

constexpr int kChannels = 2;

// Steps a generator that wraps at 32 bits and takes its upper half, giving values from -20000 to
// 19999. Zero is replaced by 1, because InsertedFrames reads a frame of zeros as silence.
std::int16_t NextNoise(std::uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    int value = static_cast<int>(state >> 16) % 40000 - 20000;
    return static_cast<std::int16_t>(value == 0 ? 1 : value);
}

SNDFILE* Create(const std::string& path, int rate) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = kChannels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) throw std::runtime_error("cannot write " + path);
    return file;
}

}  // namespace

std::vector<float> WriteNoise(const std::string& path, int rate, std::size_t frames, std::uint32_t seed) {
    // The odd multiplier gives different seeds different starting states.
    std::uint32_t state = seed * 2654435761u + 12345u;
    std::vector<std::int16_t> samples(frames * kChannels);
    std::vector<float> heard;
    for (auto& sample : samples) {
        sample = NextNoise(state);
        // Dividing a 16-bit value by a power of two is exact in a float (16384 becomes 0.5), which
        // lets InsertedFrames compare with plain equality.
        heard.push_back(static_cast<float>(sample) / 32768.0f);
    }
    SNDFILE* file = Create(path, rate);
    sf_writef_short(file, samples.data(), static_cast<sf_count_t>(frames));
    sf_close(file);
    return heard;
}

void WriteLargeNoise(const std::string& path, std::uint64_t data_bytes) {
    std::uint32_t state = 99;
    // One block of 524288 frames is written over and over, so memory stays at 2 MiB whatever the
    // file's size.
    std::vector<std::int16_t> block(1 << 20);
    for (auto& sample : block) sample = NextNoise(state);
    const std::uint64_t block_frames = block.size() / kChannels;
    SNDFILE* file = Create(path, 44100);
    // RIFF sizes are 32 bits; libsndfile switches to RF64 by itself past 4 GiB, not needed here.
    for (std::uint64_t left = data_bytes / (kChannels * 2); left > 0;) {
        // The last write may be shorter: 2097156 bytes are 524289 frames, one full block and then
        // a single frame.
        std::uint64_t frames = left < block_frames ? left : block_frames;
        sf_writef_short(file, block.data(), static_cast<sf_count_t>(frames));
        left -= frames;
    }
    sf_close(file);
}

std::vector<float> ReadFloats(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // Bytes left over after the last whole float are dropped, and a file that cannot be opened
    // gives an empty vector.
    std::vector<float> floats(bytes.size() / sizeof(float));
    std::copy(bytes.data(), bytes.data() + floats.size() * sizeof(float), reinterpret_cast<char*>(floats.data()));
    return floats;
}

// Walks the capture file by file, first counting silent frames and then matching the samples.
// Three zero frames between two files return 3; silence before the first file is skipped
// uncounted. A mismatch or a capture that ends early returns -1.
long InsertedFrames(const std::vector<float>& capture, const std::vector<std::vector<float>>& exact,
                    const std::vector<std::size_t>& converted_frames) {
    std::size_t at = 0;
    long inserted = 0;
    for (std::size_t i = 0; i < exact.size(); ++i) {
        std::size_t silent = 0;
        while (at + 1 < capture.size() && capture[at] == 0.0f && capture[at + 1] == 0.0f) {
            at += kChannels;
            ++silent;
        }
        if (i > 0) inserted += static_cast<long>(silent);
        // An empty entry marks a file without exact samples to compare; it is stepped over by its
        // expected length in frames.
        if (exact[i].empty()) {
            at += converted_frames[i] * kChannels;
            continue;
        }
        if (at + exact[i].size() > capture.size()) return -1;
        if (!std::equal(exact[i].begin(), exact[i].end(), capture.begin() + static_cast<std::ptrdiff_t>(at))) return -1;
        at += exact[i].size();
    }
    return inserted;
}

}  // namespace playback_bench
