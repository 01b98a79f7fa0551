// Identifiers of the program's resources and controls.
#pragma once

#include "platform/base/types.h"

// Dialog templates.
inline constexpr UINT IDD_ABOUT = 100;
inline constexpr UINT IDD_MAIN = 102;

// Strings.
inline constexpr UINT IDS_ABOUT_MENU = 101;

// Icons.
inline constexpr UINT IDI_APP = 128;

// Controls of the main window.
inline constexpr int IDC_FILE_LIST = 1000;
inline constexpr int IDC_CLEAR = 1001;
inline constexpr int IDC_ALL = 1002;
inline constexpr int IDC_PLAY_FILE = 1003;
inline constexpr int IDC_DIRECTORY = 1004;
inline constexpr int IDC_PLAY = 1005;

// The system-menu command of the About box.
inline constexpr UINT IDM_ABOUT = 0x0010;
