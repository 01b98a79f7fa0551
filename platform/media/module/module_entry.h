// What the media module (morvane-media.so) offers the program that loads it.
//
// The program starts without the sound and decoding libraries; the first
// media request loads the module, which carries the whole media layer, and
// hands it the window system's PostMessageA, the one thing the layer needs
// from the program. Both sides include this header, so the names and types
// of the two entry points cannot drift apart.
#pragma once

#include "platform/media/mci.h"

using MediaPostFunction = BOOL (*)(HWND, UINT, WPARAM, LPARAM);

inline constexpr char kMediaModuleFile[] = "morvane-media.so";
inline constexpr char kMediaStartSymbol[] = "morvane_media_start";
inline constexpr char kMediaCommandSymbol[] = "morvane_media_command";

extern "C" {
using MediaStartFunction = void (*)(MediaPostFunction post);
using MediaCommandFunction = MCIERROR (*)(MCIDEVICEID, UINT, DWORD_PTR, DWORD_PTR);
}
