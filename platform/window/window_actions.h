// What the default dialog procedure does, each in its own file. Inside the
// window system only.
#pragma once

#include "platform/window/registry.h"

namespace window_system {

// Sets one of the window's icons; returns the icon it had at that size.
HICON SetWindowIcon(Window& dialog, WPARAM size, HICON icon);
// Fills the area the device context paints on with the window background.
void EraseIconBackground(HDC dc);
// The interactive move: the desktop's own where it offers one, else by keys.
void StartMove(Window& dialog);
// Opens the system menu at a screen position; a choice is sent as WM_SYSCOMMAND.
void OpenSystemMenuAt(Window& dialog, int x, int y);
// The keyboard's way in (Alt+Space): at the window's top-left corner, on the
// menu's first entry.
void OpenSystemMenuFromKeyboard(Window& dialog);
// Esc and WM_CLOSE: a click on the dialog's IDCANCEL control, with its
// handle (none when the dialog has no such control); nothing while that
// control is disabled.
LRESULT SendCancel(HWND dialog);

}  // namespace window_system
