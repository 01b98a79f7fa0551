// Tiny wave files built in the test, and the sound output captured on disk.
#pragma once

#include "platform/media/testing.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace media_test {

// A temporary directory, removed with its contents.
class Scratch {
public:
    Scratch();
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::filesystem::path Path(const std::string& name) const { return dir_ / name; }

private:
    std::filesystem::path dir_;
};

// Interleaved samples, as floats in [-1, 1).
struct Sound {
    int rate = 44100;
    int channels = 2;
    std::vector<float> samples;
    std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
};

// 16-bit noise that is never exactly zero, so that where it starts and ends
// shows in a capture; seed tells two files apart.
Sound Noise16(int rate, int channels, std::size_t frames, std::uint32_t seed);
// A cosine of the given frequency and amplitude 0.5.
Sound Tone(int rate, int channels, std::size_t frames, double hertz);

// Writes sound with libsndfile in format (SF_FORMAT_* container | encoding).
// ADPCM files get a fact chunk holding the true frame count.
void WriteWave(const std::filesystem::path& path, int format, const Sound& sound);

// A queue of 16-bit stereo 44.1 kHz noise files of these lengths in frames,
// part0.wav, part1.wav, … in scratch, and what they hold one after another.
struct NoiseQueue {
    std::vector<std::filesystem::path> files;
    std::vector<float> samples;
};
NoiseQueue WriteNoiseQueue(const Scratch& scratch, const std::vector<std::size_t>& lengths);
// What libsndfile decodes from the file, cut to frames frames: what the output must carry.
Sound Decode(const std::filesystem::path& path, std::size_t frames);

std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

// While it lives, SDL's output uses this driver (and for "disk", this file):
// the output is brought up afresh, and goes back to the dummy driver after.
// The one place a test chooses SDL's driver.
class SdlDriver {
public:
    SdlDriver(const char* driver, const std::string& disk_file);
    ~SdlDriver();
    SdlDriver(const SdlDriver&) = delete;
    SdlDriver& operator=(const SdlDriver&) = delete;
};

// Captures the shared output through SDL's disk driver: the output is
// brought up afresh to write to a file of this capture's own, and goes back
// to the dummy driver when the capture ends. buffer_ms paces the driver at
// that long a buffer (by default a buffer's own length, as a device plays).
class DiskCapture {
public:
    explicit DiskCapture(const Scratch& scratch, int buffer_ms = 0);
    ~DiskCapture();
    DiskCapture(const DiskCapture&) = delete;
    DiskCapture& operator=(const DiskCapture&) = delete;
    // Waits until the output has taken everything, closes it and reads what it wrote.
    Sound Finish();

private:
    std::filesystem::path file_;
    SdlDriver driver_;
};

// Everything pulled from the output since it opened, in its format.
Sound Heard(const media_testing::PulledOutput& output);

// The frames of capture from its first frame that is not silent on; empty when all are silent.
Sound FromFirstSound(const Sound& capture);
// The same sound with each frame spread to channels channels, as the output plays a mono file.
Sound Spread(const Sound& sound, int channels);

}  // namespace media_test
