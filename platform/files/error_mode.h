// The process error mode.
//
// This layer never shows a system error box (a drive that is not ready simply
// fails the call), so the mode is only recorded: GetErrorMode gives back what
// SetErrorMode was last given.
//
// Thread: the window thread only. Nothing here throws.
#pragma once

#include "platform/base/types.h"

inline constexpr UINT SEM_FAILCRITICALERRORS = 0x0001;
inline constexpr UINT SEM_NOOPENFILEERRORBOX = 0x8000;

// Records mode and returns the mode recorded before.
UINT SetErrorMode(UINT mode);
UINT GetErrorMode();
