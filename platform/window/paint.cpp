#include "platform/window/paint.h"

#include <QApplication>
#include <QIcon>
#include <QPalette>

#include "platform/window/messages.h"
#include "platform/window/paint_scope.h"
#include "platform/window/system.h"
#include "platform/window/window_actions.h"

namespace window_system {

namespace {

// Which dialog is being painted, and over what; set only inside paint events.
struct PaintingNow {
    HWND window = nullptr;
    QRect area;
};
PaintingNow& Painting() {
    static PaintingNow painting;
    return painting;
}

void ClosePainter(Window& dialog) {
    delete dialog.paint_dc;
    dialog.paint_dc = nullptr;
}

}  // namespace

PaintScope::PaintScope(Window& dialog, const QRect& area) : handle_(dialog.handle) {
    Painting() = {dialog.handle, area};
}

PaintScope::~PaintScope() {
    Painting() = {};
    Registry* windows = Windows();
    if (Window* dialog = windows != nullptr ? windows->FindDialog(handle_) : nullptr) ClosePainter(*dialog);
}

IconLoader& InstalledIconLoader() {
    static IconLoader loader = nullptr;
    return loader;
}

const QPixmap* IconPicture(HICON icon) {
    System* system = Current();
    if (system == nullptr || icon == nullptr) return nullptr;
    for (const auto& made : system->icons) {
        if (made.get() == icon) return &made->picture;
    }
    return nullptr;
}

HICON SetWindowIcon(Window& dialog, WPARAM size, HICON icon) {
    if (icon != nullptr && IconPicture(icon) == nullptr) return nullptr;
    HICON& slot = size == ICON_BIG ? dialog.icon_big : dialog.icon_small;
    HICON previous = slot;
    slot = icon;
    QIcon shown;
    for (HICON each : {dialog.icon_big, dialog.icon_small}) {
        if (const QPixmap* picture = IconPicture(each)) shown.addPixmap(*picture);
    }
    if (dialog.widget != nullptr) dialog.widget->setWindowIcon(shown);
    // The icon of a window without owner is the program's: the windows the
    // program opens beside it, its help among them, show it too.
    if (dialog.owner == nullptr) QApplication::setWindowIcon(shown);
    return previous;
}

void EraseIconBackground(HDC dc) {
    if (dc == nullptr) return;
    QWidget* widget = static_cast<QWidget*>(dc->painter.device());
    dc->painter.fillRect(dc->area, widget->palette().window());
}

}  // namespace window_system

using window_system::Window;

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    window_system::Registry* windows = window_system::Windows();
    Window* dialog = windows != nullptr ? windows->FindDialog(window) : nullptr;
    const auto& painting = window_system::Painting();
    if (dialog == nullptr || dialog->widget == nullptr || painting.window != window || dialog->paint_dc != nullptr) {
        return nullptr;
    }
    dialog->paint_dc = new HDC__(dialog->widget);
    dialog->paint_dc->area = painting.area;
    if (paint != nullptr) {
        paint->hdc = dialog->paint_dc;
        paint->rcPaint = RECT{painting.area.left(), painting.area.top(), painting.area.right() + 1,
                              painting.area.bottom() + 1};
    }
    return dialog->paint_dc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
    window_system::Registry* windows = window_system::Windows();
    Window* dialog = windows != nullptr ? windows->FindDialog(window) : nullptr;
    if (dialog == nullptr || dialog->paint_dc == nullptr || (paint != nullptr && paint->hdc != dialog->paint_dc)) {
        return FALSE;
    }
    window_system::ClosePainter(*dialog);
    return TRUE;
}

HICON CreateIconFromXpm(const char* const* xpm) {
    window_system::System* system = window_system::Current();
    if (system == nullptr || xpm == nullptr) return nullptr;
    QPixmap picture(xpm);
    if (picture.isNull()) return nullptr;
    system->icons.push_back(std::make_unique<HICON__>(HICON__{picture}));
    return system->icons.back().get();
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    const QPixmap* picture = window_system::IconPicture(icon);
    if (dc == nullptr || picture == nullptr) return FALSE;
    dc->painter.drawPixmap(x, y, *picture);
    return TRUE;
}

void SetIconLoader(IconLoader loader) { window_system::InstalledIconLoader() = loader; }
