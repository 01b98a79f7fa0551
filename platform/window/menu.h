// The window's system menu. The desktop's own window menu cannot take entries
// from a program, so the window system keeps one per window: Move and Close,
// then whatever the program appends. Choices arrive as WM_SYSCOMMAND.
#pragma once

#include "platform/base/types.h"

inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_SEPARATOR = 0x0800;

HMENU GetSystemMenu(HWND window, BOOL revert);
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, const char* text);
int GetMenuItemCount(HMENU menu);
// The command of the item at position; 0 for a separator.
UINT GetMenuItemID(HMENU menu, int position);
// The item's text with its "&" marks, as appended. Returns its length.
int GetMenuStringA(HMENU menu, UINT item, char* buffer, int capacity, UINT flags);
// Opens the system menu at the pointer as the right-click does.
void OpenSystemMenu(HWND window);
