// The system's calls that need nothing converted.
#include <windows.h>

#include "platform/window/win32/system_window.h"

namespace win32_window {

bool DestroyWindow(HWND window) { return ::DestroyWindow(window) != 0; }
bool IsWindow(HWND window) { return window != nullptr && ::IsWindow(window) != 0; }
HWND GetDlgItem(HWND dialog, int id) { return ::GetDlgItem(dialog, id); }
int GetDlgCtrlID(HWND control) { return ::GetDlgCtrlID(control); }
HWND GetParent(HWND window) { return ::GetParent(window); }
bool ShowWindow(HWND window, int show_command) { return ::ShowWindow(window, show_command) != 0; }
bool EnableWindow(HWND window, bool enable) { return ::EnableWindow(window, enable ? TRUE : FALSE) != 0; }
bool IsWindowEnabled(HWND window) { return ::IsWindowEnabled(window) != 0; }
bool IsWindowVisible(HWND window) { return ::IsWindowVisible(window) != 0; }
bool IsIconic(HWND window) { return ::IsIconic(window) != 0; }
HWND SetFocus(HWND window) { return ::SetFocus(window); }
HWND GetFocus() { return ::GetFocus(); }
HWND GetActiveWindow() { return ::GetActiveWindow(); }
int GetSystemMetrics(int index) { return ::GetSystemMetrics(index); }
short GetKeyState(int virtual_key) { return ::GetKeyState(virtual_key); }
void ReleaseCapture() { ::ReleaseCapture(); }
HMENU GetSystemMenu(HWND window, bool revert) { return ::GetSystemMenu(window, revert ? TRUE : FALSE); }
int GetMenuItemCount(HMENU menu) { return ::GetMenuItemCount(menu); }
unsigned GetMenuItemID(HMENU menu, int position) { return ::GetMenuItemID(menu, position); }
bool DrawIcon(HDC dc, int x, int y, HICON icon) { return ::DrawIcon(dc, x, y, icon) != 0; }

// The keyboard's way into the system menu, as Alt+Space takes it.
void OpenSystemMenu(HWND window) { ::SendMessageW(window, WM_SYSCOMMAND, SC_KEYMENU, ' '); }

bool WindowRect(HWND window, Rect& rect) {
    RECT r;
    if (!::GetWindowRect(window, &r)) return false;
    rect = {r.left, r.top, r.right, r.bottom};
    return true;
}

bool ClientRect(HWND window, Rect& rect) {
    RECT r;
    if (!::GetClientRect(window, &r)) return false;
    rect = {r.left, r.top, r.right, r.bottom};
    return true;
}

bool MoveTo(HWND window, int x, int y) {
    return ::SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE) != 0;
}

bool WorkArea(Rect& rect) {
    RECT r;
    if (!::SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0)) return false;
    rect = {r.left, r.top, r.right, r.bottom};
    return true;
}

namespace {

int& WaitCount() {
    static int count = 0;
    return count;
}

}  // namespace

void BeginWaitCursor() {
    if (WaitCount()++ == 0) ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
}

void EndWaitCursor() {
    if (WaitCount() > 0 && --WaitCount() == 0) ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
}

}  // namespace win32_window
