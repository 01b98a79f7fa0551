// Painting and icons. A device context exists only between BeginPaint and
// EndPaint, which a window procedure calls while handling WM_PAINT.
#pragma once

#include "platform/base/types.h"

struct PAINTSTRUCT {
    HDC hdc = nullptr;
    RECT rcPaint;
};

HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

// An icon from an XPM picture (the lines of an XPM file, as in the C form).
// Icons live until the program ends.
HICON CreateIconFromXpm(const char* const* xpm);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);

// Where an SS_ICON static of a template finds its picture: the framework
// installs a loader that maps the icon id written in the control's text to an
// icon of the program's resources.
using IconLoader = HICON (*)(int id);
void SetIconLoader(IconLoader loader);
