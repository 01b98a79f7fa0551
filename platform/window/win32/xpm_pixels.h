// The pixels of an XPM picture (its lines, as in the C form): the colours
// "#RRGGBB" and "None", any number of characters per pixel.
#pragma once

#include <cstdint>
#include <vector>

namespace win32_window {

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;  // rows from the top; None is 0
};

// False, with nothing read, for a picture this cannot read.
bool ReadXpm(const char* const* xpm, Pixels& pixels);

}  // namespace win32_window
