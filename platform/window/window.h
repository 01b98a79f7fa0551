// The window system: windows built from dialog templates, addressed by HWND.
//
// Threads: every function here runs on the window thread (the thread that
// called InitWindowSystem), except PostMessageA, which any thread may call.
// Nothing here throws.
//
// A window's procedure receives every message sent or posted to it and hands
// what it does not handle itself to DefDlgProcA, which gives the platform's
// default handling:
//   WM_SYSCOMMAND SC_CLOSE -> WM_CLOSE; SC_MOVE -> interactive move;
//                 SC_KEYMENU -> opens the system menu;
//   WM_CLOSE      -> WM_COMMAND IDCANCEL, as Esc;
//   WM_SETICON    -> sets the window's icon, returns the previous one;
//   everything else -> 0, no effect.
//
// What the window system sends on its own, as the user acts:
//   a push button is clicked (mouse, Space, its mnemonic, Enter as the default
//   button)   -> WM_COMMAND MAKEWPARAM(id, BN_CLICKED), lParam = button HWND;
//   Esc       -> WM_COMMAND IDCANCEL (code BN_CLICKED, lParam the IDCANCEL
//               control, null when the dialog has none); nothing while that
//               control is disabled;
//   close box -> WM_SYSCOMMAND SC_CLOSE;
//   F1        -> WM_HELP to the top-level window;
//   the list box's user changes -> WM_COMMAND MAKEWPARAM(id, LBN_SELCHANGE or
//               LBN_DBLCLK), lParam = list HWND;
//   right-click on the dialog outside its controls, or Alt+Space -> the system
//               menu; a choice arrives as WM_SYSCOMMAND with its command;
//   painting  -> WM_PAINT (the default paints nothing of its own; controls
//               paint themselves).
#pragma once

#include "platform/base/types.h"
#include "platform/window/dialog_template.h"

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// Starts the window system with the program's name as its only argument.
// Returns false, having printed nothing, when no display can be reached.
bool InitWindowSystem(const char* program_name);

// Builds a dialog from its template, hidden. Sends WM_INITDIALOG
// (wParam = first tab stop, lParam = init_param) before returning; when the
// procedure answers non-zero, the focus goes to the first tab stop.
// owner may be null. Returns null on failure.
HWND CreateDialogFromTemplate(const DialogTemplate& dialog, HWND owner, WNDPROC proc, LPARAM init_param);

// Sends WM_DESTROY, then frees the window and its controls; posted messages
// still on their way to it are dropped.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);

// Runs a nested event loop until EndModalLoop is called for this window.
// Posted messages for every window are dispatched meanwhile.
int RunModalLoop(HWND window);
void EndModalLoop(HWND window, int result);

LRESULT SendMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// Thread-safe. The message is delivered on the window thread, also while a
// nested modal loop (a message box, another dialog) runs. Returns FALSE for a
// window that does not exist; a message for a window destroyed before
// delivery is dropped.
BOOL PostMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT DefDlgProcA(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND control);
// A control's dialog; a dialog's owner (null for an unowned one).
HWND GetParent(HWND window);

// Window texts are bytes; text that is not valid UTF-8 is shown decoded.
BOOL SetWindowTextA(HWND window, const char* text);
int GetWindowTextA(HWND window, char* buffer, int capacity);

// Returns whether the window was visible before. Showing a dialog also
// activates it; SW_MINIMIZE applies to dialogs only.
BOOL ShowWindow(HWND window, int show_command);
// Returns whether the window was disabled before. A disabled dialog takes
// no input (keys, clicks, its close box) but keeps its look, as the owner of
// a modal box does; a disabled control is greyed.
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
BOOL IsWindowVisible(HWND window);
BOOL IsIconic(HWND window);
HWND SetFocus(HWND window);
HWND GetFocus();
HWND GetActiveWindow();

// Screen coordinates, pixels, the frame excluded (the client area's origin).
BOOL GetWindowRect(HWND window, RECT* rect);
BOOL GetClientRect(HWND window, RECT* rect);
// Moves the window; the size is fixed by its template.
BOOL MoveWindowTo(HWND window, int x, int y);
// The screen less the panels and docks of the desktop.
BOOL GetWorkArea(RECT* rect);

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_RESTORE = 9;

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;
// The icon size (32) and the screen size; 0 for any other index.
int GetSystemMetrics(int index);

inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_MENU = 0x12;
// High bit set while the key is down, as of the input being handled. Knows
// VK_SHIFT, VK_CONTROL and VK_MENU; 0 for any other key.
SHORT GetKeyState(int virtual_key);

// The wait cursor, counted: shown until as many ends as begins.
void BeginWaitCursor();
void EndWaitCursor();
void ReleaseCapture();
