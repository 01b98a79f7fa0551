// The media layer's two entry points, the same for both forms it comes in:
// the module morvane-media.so that the program loads on its first media
// request (loader/media_loader.cpp), and the layer linked in whole into tests
// and tools (linked/linked_media.cpp).
//
// Whoever loads the layer starts it first, handing it the window system's
// post function, the one thing the layer needs from the program: the layer
// neither includes nor links the window system. Both sides include this
// header, so the names and types of the entry points cannot drift apart.
#pragma once

#include "platform/media/mci.h"

using MediaPostFunction = BOOL (*)(HWND, UINT, WPARAM, LPARAM);

inline constexpr char kMediaModuleFile[] = "morvane-media.so";
inline constexpr char kMediaStartSymbol[] = "morvane_media_start";
inline constexpr char kMediaCommandSymbol[] = "morvane_media_command";

extern "C" {
using MediaStartFunction = void (*)(MediaPostFunction post);
using MediaCommandFunction = MCIERROR (*)(MCIDEVICEID, UINT, DWORD_PTR, DWORD_PTR);

// Notices go to windows through post from now on.
void morvane_media_start(MediaPostFunction post);
// A request as mciSendCommandA takes it.
MCIERROR morvane_media_command(MCIDEVICEID device, UINT command, DWORD_PTR flags, DWORD_PTR block);
}
