#include "platform/window/win32/xpm_pixels.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace win32_window {

namespace {

// "c #RRGGBB" or "c None" after the pixel's characters; false for anything else.
bool ReadColour(const char* definition, std::uint32_t& argb) {
    const char* c = std::strstr(definition, "c ");
    if (c == nullptr) return false;
    c += 2;
    while (*c == ' ') ++c;
    if (std::strncmp(c, "None", 4) == 0) {
        argb = 0;
        return true;
    }
    unsigned rgb = 0;
    if (*c != '#' || std::sscanf(c + 1, "%6x", &rgb) != 1 || std::strlen(c + 1) < 6) return false;
    argb = 0xFF000000u | rgb;
    return true;
}

}  // namespace

bool ReadXpm(const char* const* xpm, Pixels& pixels) {
    if (xpm == nullptr || xpm[0] == nullptr) return false;
    int width = 0, height = 0, colours = 0, per_pixel = 0;
    if (std::sscanf(xpm[0], "%d %d %d %d", &width, &height, &colours, &per_pixel) != 4) return false;
    if (width <= 0 || height <= 0 || colours <= 0 || per_pixel <= 0 || width > 256 || height > 256) return false;
    std::map<std::string, std::uint32_t> palette;
    for (int i = 1; i <= colours; ++i) {
        const char* line = xpm[i];
        if (line == nullptr || std::strlen(line) < static_cast<std::size_t>(per_pixel)) return false;
        std::uint32_t argb = 0;
        if (!ReadColour(line + per_pixel, argb)) return false;
        palette[std::string(line, static_cast<std::size_t>(per_pixel))] = argb;
    }
    std::vector<std::uint32_t> argb;
    argb.reserve(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const char* row = xpm[1 + colours + y];
        if (row == nullptr || std::strlen(row) < static_cast<std::size_t>(width) * per_pixel) return false;
        for (int x = 0; x < width; ++x) {
            auto found = palette.find(std::string(row + x * per_pixel, static_cast<std::size_t>(per_pixel)));
            if (found == palette.end()) return false;
            argb.push_back(found->second);
        }
    }
    pixels = {width, height, std::move(argb)};
    return true;
}

}  // namespace win32_window
