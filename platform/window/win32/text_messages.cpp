// Messages and calls that carry text: the program's bytes become the system's
// wide text on the way in, and come back as bytes.
#include <windows.h>

#include <string>

#include "platform/base/win32/wide_text.h"
#include "platform/window/win32/system_window.h"

namespace win32_window {

namespace {

// The program's buffers for list entries hold this much, the terminator
// included.
constexpr int kEntryCapacity = MAX_PATH;

std::wstring WideArgument(LPARAM lparam) {
    const char* bytes = reinterpret_cast<const char*>(lparam);
    return win32::Wide(bytes != nullptr ? bytes : "");
}

std::string Entry(HWND list, WPARAM index, bool& found) {
    const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, index, 0);
    found = length != LB_ERR;
    if (!found) return {};
    std::wstring wide(static_cast<std::size_t>(length) + 1, L'\0');
    const LRESULT copied = SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(wide.data()));
    if (copied == LB_ERR) {
        found = false;
        return {};
    }
    wide.resize(static_cast<std::size_t>(copied));
    return win32::Bytes(wide);
}

// In a list of several selections the entry that LB_GETCURSEL names is the
// one with the focus rectangle. Wine's list box answers with the entry the
// last selection started from instead, so that after the arrow keys a
// double-click on a directory was taken for one on the file selected before
// it, and did nothing; the caret is asked for in its place.
LRESULT CurrentSelection(HWND list) {
    const LONG_PTR style = GetWindowLongPtrW(list, GWL_STYLE);
    if ((style & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) == 0) return SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (SendMessageW(list, LB_GETCOUNT, 0, 0) <= 0) return LB_ERR;
    return SendMessageW(list, LB_GETCARETINDEX, 0, 0);
}

}  // namespace

std::intptr_t Send(HWND window, unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
    switch (message) {
    case WM_SETTEXT: return SetText(window, reinterpret_cast<const char*>(lparam) ? reinterpret_cast<const char*>(lparam) : "");
    case WM_GETTEXT:
        return win32::CopyBytes(Text(window), reinterpret_cast<char*>(lparam), static_cast<int>(wparam));
    case WM_GETTEXTLENGTH: return static_cast<std::intptr_t>(Text(window).size());
    case LB_ADDSTRING: {
        const std::wstring entry = WideArgument(lparam);
        return SendMessageW(window, message, wparam, reinterpret_cast<LPARAM>(entry.c_str()));
    }
    case LB_DIR: {
        const std::wstring pattern = WideArgument(lparam);
        return SendMessageW(window, message, wparam, reinterpret_cast<LPARAM>(pattern.c_str()));
    }
    case LB_GETTEXT: {
        bool found = false;
        const std::string entry = Entry(window, wparam, found);
        if (!found || lparam == 0) return LB_ERR;
        return win32::CopyBytes(entry, reinterpret_cast<char*>(lparam), kEntryCapacity);
    }
    case LB_GETCURSEL: return CurrentSelection(window);
    case LB_GETTEXTLEN: {
        bool found = false;
        const std::string entry = Entry(window, wparam, found);
        return found ? static_cast<std::intptr_t>(entry.size()) : LB_ERR;
    }
    default: return SendMessageW(window, message, wparam, lparam);
    }
}

bool Post(HWND window, unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
    return PostMessageW(window, message, wparam, lparam) != 0;
}

bool SetText(HWND window, std::string_view text) { return SetWindowTextW(window, win32::Wide(text).c_str()) != 0; }

std::string Text(HWND window) {
    const int length = GetWindowTextLengthW(window);
    if (length <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, wide.data(), length + 1);
    wide.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return win32::Bytes(wide);
}

bool AppendMenuItem(HMENU menu, unsigned flags, std::uintptr_t id, std::string_view text) {
    if ((flags & MF_SEPARATOR) != 0) return AppendMenuW(menu, flags, id, nullptr) != 0;
    return AppendMenuW(menu, flags, id, win32::Wide(text).c_str()) != 0;
}

std::string MenuString(HMENU menu, unsigned item, unsigned flags) {
    const int length = GetMenuStringW(menu, item, nullptr, 0, flags);
    if (length <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetMenuStringW(menu, item, wide.data(), length + 1, flags);
    wide.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return win32::Bytes(wide);
}

int ShowMessageBox(HWND owner, std::string_view text, std::string_view caption, unsigned type) {
    return MessageBoxW(owner, win32::Wide(text).c_str(), win32::Wide(caption).c_str(), type);
}

}  // namespace win32_window
