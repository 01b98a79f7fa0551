// Painting between BeginPaint and EndPaint, and icons made from pixels.
#include <windows.h>

#include <cstring>
#include <unordered_map>

#include "platform/window/win32/system_window.h"

namespace win32_window {

namespace {

std::unordered_map<HWND, PAINTSTRUCT>& Painting() {
    static std::unordered_map<HWND, PAINTSTRUCT> painting;
    return painting;
}

}  // namespace

Paint BeginPaint(HWND window) {
    PAINTSTRUCT paint{};
    HDC dc = ::BeginPaint(window, &paint);
    if (dc == nullptr) return {};
    Painting()[window] = paint;
    return {dc, {paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right, paint.rcPaint.bottom}};
}

bool EndPaint(HWND window) {
    auto it = Painting().find(window);
    if (it == Painting().end()) return false;
    ::EndPaint(window, &it->second);
    Painting().erase(it);
    return true;
}

HICON CreateIcon(int width, int height, const std::vector<std::uint32_t>& pixels) {
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * height) return nullptr;
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = width;
    header.bV5Height = -height;  // rows from the top
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    HDC screen = GetDC(nullptr);
    void* bits = nullptr;
    HBITMAP colour = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (colour == nullptr) return nullptr;
    std::memcpy(bits, pixels.data(), pixels.size() * sizeof pixels[0]);
    // The mask: set where the picture is transparent.
    const int stride = ((width + 15) / 16) * 2;
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(stride) * height, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if ((pixels[static_cast<std::size_t>(y) * width + x] >> 24) == 0) mask[y * stride + x / 8] |= 0x80 >> (x % 8);
        }
    }
    HBITMAP monochrome = CreateBitmap(width, height, 1, 1, mask.data());
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmMask = monochrome;
    info.hbmColor = colour;
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(colour);
    if (monochrome != nullptr) DeleteObject(monochrome);
    return icon;
}

}  // namespace win32_window
