// Modal message boxes, owned by a window that is disabled while the box is up.
// The nested loop dispatches posted messages to every window meanwhile.
#pragma once

#include "platform/base/types.h"

inline constexpr UINT MB_OK = 0x0000;
inline constexpr UINT MB_ICONEXCLAMATION = 0x0030;

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type);
