#include "tests/support/wave_bytes.h"

#include <cstdint>

namespace probe {

std::string WaveBytes(double seconds, unsigned rate) {
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    std::string bytes;
    const auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    bytes += "RIFF";
    put(36 + frames * 2, 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(rate, 4);
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    bytes += "data";
    put(frames * 2, 4);
    for (std::uint32_t i = 0; i < frames; ++i) put((i / 20) % 2 == 0 ? 0x0800 : 0xF800, 2);
    return bytes;
}

}  // namespace probe
