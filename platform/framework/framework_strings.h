// Strings the framework itself shows, whatever the program's resources hold.
#pragma once

#include "platform/base/types.h"

inline constexpr UINT AFX_IDS_APP_TITLE = 57344;
inline constexpr UINT AFX_IDP_FAILED_TO_LAUNCH_HELP = 61703;

// The framework's own string, or null.
const char* FindFrameworkString(UINT id);
