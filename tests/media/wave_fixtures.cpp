#include "tests/media/wave_fixtures.h"

#include "platform/media/testing.h"

#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace media_test {

Scratch::Scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "morvane-media-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    dir_ = pattern;
}

Scratch::~Scratch() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

Sound Noise16(int rate, int channels, std::size_t frames, std::uint32_t seed) {
    Sound sound{rate, channels, {}};
    std::uint32_t state = seed * 2654435761u + 12345u;
    for (std::size_t i = 0; i < frames * static_cast<std::size_t>(channels); ++i) {
        state = state * 1664525u + 1013904223u;
        int value = static_cast<int>(state >> 16) % 40000 - 20000;
        if (value == 0) value = 1;
        sound.samples.push_back(static_cast<float>(value) / 32768.0f);
    }
    return sound;
}

Sound Tone(int rate, int channels, std::size_t frames, double hertz) {
    Sound sound{rate, channels, {}};
    for (std::size_t f = 0; f < frames; ++f) {
        float value = static_cast<float>(0.5 * std::cos(2 * M_PI * hertz * static_cast<double>(f) / rate));
        for (int c = 0; c < channels; ++c) sound.samples.push_back(value);
    }
    return sound;
}

namespace {

// libsndfile writes the IMA ADPCM fact chunk with the whole blocks' count;
// proper writers put the true count there, as this does afterwards.
void PutFact(const std::filesystem::path& path, std::size_t frames) {
    std::string bytes = ReadBytes(path);
    std::size_t at = bytes.find("fact");
    if (at == std::string::npos) throw std::runtime_error("no fact chunk in " + path.string());
    bool wave64 = bytes.compare(0, 4, "riff") == 0;
    std::size_t value = wave64 ? at + 24 : at + 8;
    int width = wave64 ? 8 : 4;
    for (int i = 0; i < width; ++i) bytes[value + i] = static_cast<char>((static_cast<std::uint64_t>(frames) >> (8 * i)) & 0xFF);
    WriteBytes(path, bytes);
}

}  // namespace

void WriteWave(const std::filesystem::path& path, int format, const Sound& sound) {
    SF_INFO info{};
    info.samplerate = sound.rate;
    info.channels = sound.channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) throw std::runtime_error(std::string("cannot write ") + path.string() + ": " + sf_strerror(nullptr));
    int encoding = format & SF_FORMAT_SUBMASK;
    if (encoding == SF_FORMAT_FLOAT || encoding == SF_FORMAT_DOUBLE) {
        sf_writef_float(file, sound.samples.data(), static_cast<sf_count_t>(sound.frames()));
    } else {
        // As 32-bit integers, which libsndfile cuts to 16 bits exactly, where
        // its float writing would scale by 32767 and so change every sample.
        std::vector<int> whole;
        for (float s : sound.samples) whole.push_back(static_cast<int>(std::clamp(s * 2147483648.0, -2147483648.0, 2147483647.0)));
        sf_writef_int(file, whole.data(), static_cast<sf_count_t>(sound.frames()));
    }
    sf_close(file);
    if (encoding == SF_FORMAT_IMA_ADPCM || encoding == SF_FORMAT_MS_ADPCM) PutFact(path, sound.frames());
}

Sound Decode(const std::filesystem::path& path, std::size_t frames) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) throw std::runtime_error("cannot read " + path.string());
    Sound sound{info.samplerate, info.channels, std::vector<float>(frames * static_cast<std::size_t>(info.channels))};
    sf_count_t got = sf_readf_float(file, sound.samples.data(), static_cast<sf_count_t>(frames));
    sf_close(file);
    sound.samples.resize(static_cast<std::size_t>(got) * static_cast<std::size_t>(info.channels));
    return sound;
}

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

SdlDriver::SdlDriver(const char* driver, const std::string& disk_file) {
    media_testing::CloseOutput();
    setenv("SDL_AUDIODRIVER", driver, 1);
    setenv("SDL_DISKAUDIOFILE", disk_file.c_str(), 1);
}

SdlDriver::~SdlDriver() {
    media_testing::CloseOutput();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_DISKAUDIOFILE");
}

DiskCapture::DiskCapture(const Scratch& scratch, int buffer_ms)
    : file_(scratch.Path("output.raw")), driver_("disk", file_.string()) {
    if (buffer_ms > 0) setenv("SDL_DISKAUDIODELAY", std::to_string(buffer_ms).c_str(), 1);
}

DiskCapture::~DiskCapture() { unsetenv("SDL_DISKAUDIODELAY"); }

Sound DiskCapture::Finish() {
    media_testing::WaitUntilOutputIdle(10000);
    media_testing::OutputFormat format = media_testing::CurrentOutputFormat();
    media_testing::CloseOutput();
    std::string bytes = ReadBytes(file_);
    Sound sound{format.rate, format.channels, std::vector<float>(bytes.size() / sizeof(float))};
    std::memcpy(sound.samples.data(), bytes.data(), sound.samples.size() * sizeof(float));
    return sound;
}

NoiseQueue WriteNoiseQueue(const Scratch& scratch, const std::vector<std::size_t>& lengths) {
    NoiseQueue queue;
    for (std::uint32_t i = 0; i < lengths.size(); ++i) {
        const Sound sound = Noise16(44100, 2, lengths[i], i + 1);
        queue.files.push_back(scratch.Path("part" + std::to_string(i) + ".wav"));
        WriteWave(queue.files.back(), SF_FORMAT_WAV | SF_FORMAT_PCM_16, sound);
        queue.samples.insert(queue.samples.end(), sound.samples.begin(), sound.samples.end());
    }
    return queue;
}

Sound Heard(const media_testing::PulledOutput& output) {
    const media_testing::OutputFormat format = output.format();
    return Sound{format.rate, format.channels, output.samples()};
}

Sound FromFirstSound(const Sound& capture) {
    Sound rest{capture.rate, capture.channels, {}};
    auto first = std::find_if(capture.samples.begin(), capture.samples.end(), [](float s) { return s != 0.0f; });
    std::size_t index = static_cast<std::size_t>(first - capture.samples.begin());
    index -= index % static_cast<std::size_t>(capture.channels);
    if (first != capture.samples.end()) rest.samples.assign(capture.samples.begin() + static_cast<std::ptrdiff_t>(index), capture.samples.end());
    return rest;
}

Sound Spread(const Sound& sound, int channels) {
    if (sound.channels == channels) return sound;
    Sound spread{sound.rate, channels, {}};
    for (float s : sound.samples) spread.samples.insert(spread.samples.end(), static_cast<std::size_t>(channels), s);
    return spread;
}

}  // namespace media_test
