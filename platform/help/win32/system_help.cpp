#include "platform/help/win32/system_help.h"

#include <windows.h>

#include <unordered_map>

#include "platform/base/win32/wide_text.h"

namespace win32_help {

namespace {

constexpr wchar_t kClassName[] = L"MorvaneHelp";
constexpr int kTextId = 1;
constexpr int kWidth = 480;
constexpr int kHeight = 360;

// One help window per owner; window-thread only.
std::unordered_map<HWND, HWND>& Windows() {
    static std::unordered_map<HWND, HWND> windows;
    return windows;
}

HFONT TextFont() {
    static HFONT font = [] {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return HFONT{};
        return CreateFontIndirectW(&metrics.lfMessageFont);
    }();
    return font != nullptr ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

LRESULT CALLBACK HelpProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_CREATE: {
        HWND text = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                                    WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 0,
                                    0, 0, 0, window, reinterpret_cast<HMENU>(kTextId), GetModuleHandleW(nullptr), nullptr);
        if (text == nullptr) return -1;
        SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(TextFont()), FALSE);
        return 0;
    }
    case WM_SIZE:
        MoveWindow(GetDlgItem(window, kTextId), 0, 0, LOWORD(lparam), HIWORD(lparam), TRUE);
        return 0;
    case WM_NCDESTROY:
        for (auto it = Windows().begin(); it != Windows().end(); ++it) {
            if (it->second == window) {
                Windows().erase(it);
                break;
            }
        }
        break;
    default: break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

bool RegisterOnce() {
    static const bool registered = [] {
        WNDCLASSEXW type{};
        type.cbSize = sizeof type;
        type.lpfnWndProc = &HelpProc;
        type.hInstance = GetModuleHandleW(nullptr);
        type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        type.lpszClassName = kClassName;
        return RegisterClassExW(&type) != 0;
    }();
    return registered;
}

}  // namespace

bool ReadFile(std::string_view path, std::size_t limit, std::string& bytes) {
    HANDLE file = CreateFileW(win32::Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool ok = GetFileType(file) == FILE_TYPE_DISK;
    // To the end, one byte past the limit at most: the size may change meanwhile.
    std::string read(limit + 1, '\0');
    std::size_t filled = 0;
    while (ok && filled < read.size()) {
        DWORD got = 0;
        if (!::ReadFile(file, read.data() + filled, static_cast<DWORD>(read.size() - filled), &got, nullptr)) ok = false;
        if (got == 0) break;
        filled += got;
    }
    CloseHandle(file);
    if (!ok || filled > limit) return false;
    read.resize(filled);
    bytes = std::move(read);
    return true;
}

bool Show(HWND owner, std::string_view title, std::string_view text) {
    if (!RegisterOnce()) return false;
    HWND window = nullptr;
    if (auto it = Windows().find(owner); it != Windows().end()) window = it->second;
    if (window == nullptr) {
        window = CreateWindowExW(0, kClassName, L"", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, kWidth, kHeight,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (window == nullptr) return false;
        Windows()[owner] = window;
    }
    SetWindowTextW(window, win32::Wide(title).c_str());
    SetWindowTextW(GetDlgItem(window, kTextId), win32::Wide(text).c_str());
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    return true;
}

void Close(HWND owner) {
    auto it = Windows().find(owner);
    if (it != Windows().end()) DestroyWindow(it->second);
}

}  // namespace win32_help
