// The help viewer. Help files hold topics keyed by context number; the viewer
// shows one in a window of its own that loads nothing from outside the file.
#pragma once

#include "platform/base/types.h"

inline constexpr UINT HELP_CONTEXT = 0x0001;
inline constexpr UINT HELP_QUIT = 0x0002;

// HELP_CONTEXT: opens (or reuses) the help window owned by `window` at the
// topic `data` of `help_file`; FALSE when the file is missing, unreadable or
// has no such topic. HELP_QUIT: closes the help window opened for `window`.
BOOL WinHelpA(HWND window, const char* help_file, UINT command, DWORD_PTR data);
