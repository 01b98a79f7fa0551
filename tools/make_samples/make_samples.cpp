// Writes the bundled sample folder: a few short chimes of different pitches,
// 16-bit PCM wave files made here from sums of decaying partials, and a
// subdirectory with two more. Files that already exist are left alone.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Chime {
    const char* name;
    double pitch_hz;
    double seconds;
};

void PutLe(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::vector<std::int16_t> Render(const Chime& chime, int rate) {
    // A bell-like tone: a few inharmonic partials, each decaying faster than
    // the one below, with a short attack so that it starts without a click.
    const double partials[][3] = {{1.0, 1.0, 3.0}, {2.76, 0.5, 5.0}, {5.40, 0.25, 8.0}, {8.93, 0.12, 12.0}};
    const auto frames = static_cast<std::size_t>(chime.seconds * rate);
    std::vector<std::int16_t> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        double value = 0;
        for (const auto& p : partials) value += p[1] * std::exp(-p[2] * t) * std::sin(2 * M_PI * chime.pitch_hz * p[0] * t);
        const double attack = std::min(1.0, t / 0.005);
        const double release = std::min(1.0, (chime.seconds - t) / 0.02);
        samples[i] = static_cast<std::int16_t>(std::lround(0.45 * 32767 * value * attack * release / 1.87));
    }
    return samples;
}

bool Write(const std::filesystem::path& path, const std::vector<std::int16_t>& samples, int rate) {
    std::ofstream out(path, std::ios::binary);
    const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    PutLe(out, 36 + data_bytes, 4);
    out.write("WAVEfmt ", 8);
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);         // PCM
    PutLe(out, 1, 2);         // mono
    PutLe(out, rate, 4);
    PutLe(out, rate * 2, 4);  // bytes per second
    PutLe(out, 2, 2);         // block align
    PutLe(out, 16, 2);        // bits per sample
    out.write("data", 4);
    PutLe(out, data_bytes, 4);
    for (std::int16_t s : samples) PutLe(out, static_cast<std::uint16_t>(s), 2);
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_samples FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const int rate = 22050;
    const Chime chimes[] = {
        {"Chime C.wav", 523.25, 0.9},  {"Chime E.wav", 659.25, 0.8}, {"Chime G.wav", 783.99, 0.8},
        {"チャイム 高.wav", 1046.5, 1.0}, {"More/Low bell.wav", 261.63, 1.2}, {"More/Deep bell.wav", 196.0, 1.4},
    };
    for (const Chime& chime : chimes) {
        const std::filesystem::path path = folder / chime.name;
        if (std::filesystem::exists(path)) continue;
        std::filesystem::create_directories(path.parent_path());
        if (!Write(path, Render(chime, rate), rate)) {
            std::fprintf(stderr, "make_samples: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
