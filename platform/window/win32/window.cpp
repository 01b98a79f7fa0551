// The layer's window system on the system's window manager: each call of
// window.h, menu.h, paint.h and message_box.h, its texts converted at the
// edge (system_window.h).
#include "platform/window/window.h"

#include <cstdlib>

#include "platform/base/win32/wide_text.h"
#include "platform/window/menu.h"
#include "platform/window/message_box.h"
#include "platform/window/paint.h"
#include "platform/window/styles.h"
#include "platform/window/win32/dialog_template_bytes.h"
#include "platform/window/win32/system_window.h"
#include "platform/window/win32/xpm_pixels.h"

namespace {

constexpr DWORD kStaticTypeMask = 0x1F;

IconLoader& InstalledIconLoader() {
    static IconLoader loader = nullptr;
    return loader;
}

void FromSystem(const win32_window::Rect& from, RECT* rect) {
    rect->left = static_cast<LONG>(from.left);
    rect->top = static_cast<LONG>(from.top);
    rect->right = static_cast<LONG>(from.right);
    rect->bottom = static_cast<LONG>(from.bottom);
}

}  // namespace

bool InitWindowSystem(const char*) { return true; }

HWND CreateDialogFromTemplate(const DialogTemplate& dialog, HWND owner, WNDPROC proc, LPARAM init_param) {
    std::vector<win32_window::IconStatic> icons;
    for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
        const ControlTemplate& control = dialog.controls[i];
        const bool icon = control.control_class == ControlClass::Static && (control.style & kStaticTypeMask) == SS_ICON;
        if (icon && InstalledIconLoader() != nullptr) icons.push_back({i, InstalledIconLoader()(std::atoi(control.text))});
    }
    return win32_window::MakeDialog(win32_window::TemplateBytes(dialog), owner, proc, init_param, icons);
}

BOOL DestroyWindow(HWND window) { return win32_window::DestroyWindow(window) ? TRUE : FALSE; }
BOOL IsWindow(HWND window) { return win32_window::IsWindow(window) ? TRUE : FALSE; }

int RunModalLoop(HWND window) { return win32_window::RunModalLoop(window); }
void EndModalLoop(HWND window, int result) { win32_window::EndModalLoop(window, result); }

LRESULT SendMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return win32_window::Send(window, message, wparam, lparam);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return win32_window::Post(window, message, wparam, lparam) ? TRUE : FALSE;
}

// The dialog manager gives the default handling once the procedure returns.
LRESULT DefDlgProcA(HWND window, UINT message, WPARAM, LPARAM) {
    win32_window::DeferToDialogManager(window, message);
    return 0;
}

HWND GetDlgItem(HWND dialog, int id) { return win32_window::GetDlgItem(dialog, id); }
int GetDlgCtrlID(HWND control) { return win32_window::GetDlgCtrlID(control); }
HWND GetParent(HWND window) { return win32_window::GetParent(window); }

BOOL SetWindowTextA(HWND window, const char* text) {
    return win32_window::SetText(window, text != nullptr ? text : "") ? TRUE : FALSE;
}

int GetWindowTextA(HWND window, char* buffer, int capacity) {
    return win32::CopyBytes(win32_window::Text(window), buffer, capacity);
}

BOOL ShowWindow(HWND window, int show_command) { return win32_window::ShowWindow(window, show_command) ? TRUE : FALSE; }
BOOL EnableWindow(HWND window, BOOL enable) { return win32_window::EnableWindow(window, enable != FALSE) ? TRUE : FALSE; }
BOOL IsWindowEnabled(HWND window) { return win32_window::IsWindowEnabled(window) ? TRUE : FALSE; }
BOOL IsWindowVisible(HWND window) { return win32_window::IsWindowVisible(window) ? TRUE : FALSE; }
BOOL IsIconic(HWND window) { return win32_window::IsIconic(window) ? TRUE : FALSE; }
HWND SetFocus(HWND window) { return win32_window::SetFocus(window); }
HWND GetFocus() { return win32_window::GetFocus(); }
HWND GetActiveWindow() { return win32_window::GetActiveWindow(); }

BOOL GetWindowRect(HWND window, RECT* rect) {
    win32_window::Rect r;
    if (rect == nullptr || !win32_window::WindowRect(window, r)) return FALSE;
    FromSystem(r, rect);
    return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
    win32_window::Rect r;
    if (rect == nullptr || !win32_window::ClientRect(window, r)) return FALSE;
    FromSystem(r, rect);
    return TRUE;
}

BOOL MoveWindowTo(HWND window, int x, int y) { return win32_window::MoveTo(window, x, y) ? TRUE : FALSE; }

BOOL GetWorkArea(RECT* rect) {
    win32_window::Rect r;
    if (rect == nullptr || !win32_window::WorkArea(r)) return FALSE;
    FromSystem(r, rect);
    return TRUE;
}

int GetSystemMetrics(int index) { return win32_window::GetSystemMetrics(index); }
SHORT GetKeyState(int virtual_key) { return win32_window::GetKeyState(virtual_key); }
void BeginWaitCursor() { win32_window::BeginWaitCursor(); }
void EndWaitCursor() { win32_window::EndWaitCursor(); }
void ReleaseCapture() { win32_window::ReleaseCapture(); }

HMENU GetSystemMenu(HWND window, BOOL revert) { return win32_window::GetSystemMenu(window, revert != FALSE); }

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, const char* text) {
    return win32_window::AppendMenuItem(menu, flags, id, text != nullptr ? text : "") ? TRUE : FALSE;
}

int GetMenuItemCount(HMENU menu) { return win32_window::GetMenuItemCount(menu); }
UINT GetMenuItemID(HMENU menu, int position) { return win32_window::GetMenuItemID(menu, position); }

int GetMenuStringA(HMENU menu, UINT item, char* buffer, int capacity, UINT flags) {
    return win32::CopyBytes(win32_window::MenuString(menu, item, flags), buffer, capacity);
}

void OpenSystemMenu(HWND window) { win32_window::OpenSystemMenu(window); }

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    if (paint == nullptr) return nullptr;
    const win32_window::Paint begun = win32_window::BeginPaint(window);
    paint->hdc = begun.dc;
    FromSystem(begun.area, &paint->rcPaint);
    return begun.dc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT*) { return win32_window::EndPaint(window) ? TRUE : FALSE; }

HICON CreateIconFromXpm(const char* const* xpm) {
    win32_window::Pixels pixels;
    if (!win32_window::ReadXpm(xpm, pixels)) return nullptr;
    return win32_window::CreateIcon(pixels.width, pixels.height, pixels.argb);
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) { return win32_window::DrawIcon(dc, x, y, icon) ? TRUE : FALSE; }

void SetIconLoader(IconLoader loader) { InstalledIconLoader() = loader; }

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
    return win32_window::ShowMessageBox(owner, text != nullptr ? text : "", caption != nullptr ? caption : "", type);
}
