// Painting and icons inside the window system: this header names Qt types.
//
// A device context is a painter on the dialog; it can exist only while Qt
// paints the dialog, so a PaintScope lasts as long as the paint event and
// ends whatever painter the procedure left open.
#pragma once

#include <QPixmap>
#include <QRect>

#include "platform/window/handles.h"
#include "platform/window/paint.h"
#include "platform/window/registry.h"

namespace window_system {

class PaintScope {
public:
    PaintScope(Window& dialog, const QRect& area);
    ~PaintScope();
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

private:
    HWND handle_;
};

// The picture of an icon this window system made; null for anything else.
const QPixmap* IconPicture(HICON icon);
// The framework may install it before the window system starts.
IconLoader& InstalledIconLoader();

}  // namespace window_system
