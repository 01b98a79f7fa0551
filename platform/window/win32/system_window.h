// The system's window manager and controls as the layer's Windows backend
// calls them. Handles are the system's own; texts are the program's UTF-8
// bytes at this edge, wide inside. Neither this header nor its callers see
// the system's headers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct HWND__;
struct HICON__;
struct HDC__;
struct HMENU__;

namespace win32_window {

// The layer's window procedure: the dialog procedure of every dialog made
// here hands each message to it.
using Procedure = std::intptr_t (*)(HWND__*, unsigned, std::uintptr_t, std::intptr_t);

struct IconStatic {
    std::size_t position = 0;  // among the dialog's controls, in template order
    HICON__* icon = nullptr;
};

// A dialog from a template in memory (the system's layout, built by
// dialog_template_bytes.h), hidden until shown. WM_INITDIALOG reaches proc
// with init_param as its lParam before this returns.
HWND__* MakeDialog(const std::vector<std::uint16_t>& bytes, HWND__* owner, Procedure proc, std::intptr_t init_param,
                     const std::vector<IconStatic>& icons);

// The dialog manager's own handling of the message being delivered, which
// the procedure asks for by this call.
void DeferToDialogManager(HWND__* window, unsigned message);

int RunModalLoop(HWND__* window);
void EndModalLoop(HWND__* window, int result);

// Text-carrying messages (window texts, list box entries) are converted
// between the program's bytes and the system's wide text.
std::intptr_t Send(HWND__* window, unsigned message, std::uintptr_t wparam, std::intptr_t lparam);
bool Post(HWND__* window, unsigned message, std::uintptr_t wparam, std::intptr_t lparam);

bool SetText(HWND__* window, std::string_view text);
std::string Text(HWND__* window);

struct Rect {
    long left = 0, top = 0, right = 0, bottom = 0;
};
bool WindowRect(HWND__* window, Rect& rect);
bool ClientRect(HWND__* window, Rect& rect);
bool MoveTo(HWND__* window, int x, int y);
bool WorkArea(Rect& rect);

// One ARGB pixel per entry, rows from the top; alpha 0 is transparent.
HICON__* CreateIcon(int width, int height, const std::vector<std::uint32_t>& pixels);

struct Paint {
    HDC__* dc = nullptr;
    Rect area;
};
// The system's paint structure is kept here between the two calls.
Paint BeginPaint(HWND__* window);
bool EndPaint(HWND__* window);

bool AppendMenuItem(HMENU__* menu, unsigned flags, std::uintptr_t id, std::string_view text);
std::string MenuString(HMENU__* menu, unsigned item, unsigned flags);

int ShowMessageBox(HWND__* owner, std::string_view text, std::string_view caption, unsigned type);

void BeginWaitCursor();
void EndWaitCursor();

// The system's calls that take and give nothing to convert, under the
// layer's names.
bool DestroyWindow(HWND__* window);
bool IsWindow(HWND__* window);
HWND__* GetDlgItem(HWND__* dialog, int id);
int GetDlgCtrlID(HWND__* control);
HWND__* GetParent(HWND__* window);
bool ShowWindow(HWND__* window, int show_command);
bool EnableWindow(HWND__* window, bool enable);
bool IsWindowEnabled(HWND__* window);
bool IsWindowVisible(HWND__* window);
bool IsIconic(HWND__* window);
HWND__* SetFocus(HWND__* window);
HWND__* GetFocus();
HWND__* GetActiveWindow();
int GetSystemMetrics(int index);
short GetKeyState(int virtual_key);
void ReleaseCapture();
HMENU__* GetSystemMenu(HWND__* window, bool revert);
int GetMenuItemCount(HMENU__* menu);
unsigned GetMenuItemID(HMENU__* menu, int position);
void OpenSystemMenu(HWND__* window);
bool DrawIcon(HDC__* dc, int x, int y, HICON__* icon);

}  // namespace win32_window
