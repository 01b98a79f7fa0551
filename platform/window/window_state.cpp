// Windows' life, texts, visibility, focus and geometry.
#include <QApplication>
#include <QEventLoop>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "platform/window/accessible_dialog.h"
#include "platform/window/control_text.h"
#include "platform/window/dialog_widget.h"
#include "platform/window/messages.h"
#include "platform/window/system.h"
#include "platform/window/window.h"

using window_system::Kind;
using window_system::Window;

namespace {

Window* Find(HWND handle) {
    window_system::Registry* windows = window_system::Windows();
    return windows != nullptr ? windows->Find(handle) : nullptr;
}

HWND HandleOf(const QWidget* widget) {
    window_system::Registry* windows = window_system::Windows();
    Window* window = windows != nullptr && widget != nullptr ? windows->FindByWidget(widget) : nullptr;
    return window != nullptr ? window->handle : nullptr;
}

// The widget goes once control is back in an event loop: the window may be
// destroyed from inside one of its own signals.
void Discard(QWidget* widget) {
    if (widget == nullptr) return;
    widget->hide();
    widget->deleteLater();
}

void DestroyControl(Window& control) {
    if (Window* dialog = Find(control.parent)) std::erase(dialog->controls, control.handle);
    QWidget* widget = control.widget;
    window_system::Windows()->Remove(control.handle);
    Discard(widget);
}

// As on the platform, the owner of an active dialog that goes, or hides,
// takes the activation back.
void ActivateOwner(HWND owner_handle, bool was_active) {
    Window* owner = window_system::Windows()->FindDialog(owner_handle);
    if (was_active && owner != nullptr && owner->widget != nullptr && owner->enabled) owner->widget->activateWindow();
}

void DestroyDialog(HWND handle) {
    window_system::Registry& windows = *window_system::Windows();
    for (HWND owned : windows.OwnedBy(handle)) DestroyWindow(owned);
    SendMessageA(handle, WM_DESTROY, 0, 0);
    Window* dialog = windows.FindDialog(handle);
    if (dialog == nullptr) return;  // the procedure destroyed it itself
    if (dialog->modal_loop != nullptr) dialog->modal_loop->exit(-1);
    const bool was_active = dialog->widget != nullptr && dialog->widget->isActiveWindow();
    for (HWND control : dialog->controls) windows.Remove(control);
    const HWND owner = dialog->owner;
    QWidget* widget = dialog->widget;
    windows.Remove(handle);
    Discard(widget);
    ActivateOwner(owner, was_active);
}

}  // namespace

BOOL DestroyWindow(HWND window) {
    Window* target = Find(window);
    if (target == nullptr) return FALSE;
    if (target->kind == Kind::Dialog) DestroyDialog(window);
    else DestroyControl(*target);
    return TRUE;
}

BOOL IsWindow(HWND window) {
    window_system::System* system = window_system::Current();
    return system != nullptr && system->registry.IsLive(window) ? TRUE : FALSE;
}

HWND GetDlgItem(HWND dialog, int id) {
    Window* window = Find(dialog);
    if (window == nullptr || window->kind != Kind::Dialog) return nullptr;
    for (HWND control : window->controls) {
        if (Find(control)->id == id) return control;
    }
    return nullptr;
}

int GetDlgCtrlID(HWND control) {
    Window* window = Find(control);
    return window != nullptr && window->kind != Kind::Dialog ? window->id : 0;
}

HWND GetParent(HWND window) {
    Window* target = Find(window);
    if (target == nullptr) return nullptr;
    return target->kind == Kind::Dialog ? target->owner : target->parent;
}

BOOL SetWindowTextA(HWND window, const char* text) {
    if (Find(window) == nullptr) return FALSE;
    SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : ""));
    return TRUE;
}

int GetWindowTextA(HWND window, char* buffer, int capacity) {
    Window* target = Find(window);
    if (target == nullptr) {
        if (buffer != nullptr && capacity > 0) buffer[0] = '\0';
        return 0;
    }
    return window_system::CopyText(*target, buffer, capacity);
}

BOOL ShowWindow(HWND window, int show_command) {
    Window* target = Find(window);
    if (target == nullptr || target->widget == nullptr) return FALSE;
    QWidget* widget = target->widget;
    const BOOL was_visible = widget->isVisible() ? TRUE : FALSE;
    auto* dialog = target->kind == Kind::Dialog ? static_cast<window_system::DialogWidget*>(widget) : nullptr;
    switch (show_command) {
    case SW_HIDE: {
        const bool was_active = widget->isActiveWindow();
        widget->hide();
        if (dialog != nullptr) ActivateOwner(target->owner, was_active);
        break;
    }
    case SW_SHOW:
    case SW_RESTORE:
        if (dialog != nullptr && (show_command == SW_RESTORE || widget->isMinimized())) widget->showNormal();
        else widget->show();
        if (dialog != nullptr) {
            widget->raise();
            if (target->enabled) dialog->ActivateWhenExposed();
        }
        break;
    case SW_MINIMIZE:
        if (dialog == nullptr) return was_visible;
        widget->showMinimized();
        break;
    default: return was_visible;  // no other way of showing is offered
    }
    return was_visible;
}

BOOL EnableWindow(HWND window, BOOL enable) {
    Window* target = Find(window);
    if (target == nullptr || target->widget == nullptr) return FALSE;
    if (target->kind != Kind::Dialog) {
        const BOOL was_disabled = target->widget->isEnabled() ? FALSE : TRUE;
        target->widget->setEnabled(enable != FALSE);
        return was_disabled;
    }
    // A disabled dialog keeps its look, as on the platform; the input
    // filter keeps the user's input from it.
    const BOOL was_disabled = target->enabled ? FALSE : TRUE;
    target->enabled = enable != FALSE;
    // Nor does it take the keyboard: Qt would activate it when clicked, and
    // a window manager give it the focus, under the box that owns it.
    if (QWindow* shown = target->widget->windowHandle()) shown->setFlag(Qt::WindowDoesNotAcceptFocus, !target->enabled);
    if (target->enabled == (was_disabled != FALSE)) AnnounceEnabledChange(*target);
    return was_disabled;
}

BOOL IsWindowEnabled(HWND window) {
    Window* target = Find(window);
    if (target == nullptr || target->widget == nullptr) return FALSE;
    if (target->kind == Kind::Dialog) return target->enabled ? TRUE : FALSE;
    return target->widget->isEnabled() ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND window) {
    Window* target = Find(window);
    return target != nullptr && target->widget != nullptr && target->widget->isVisible() ? TRUE : FALSE;
}

BOOL IsIconic(HWND window) {
    Window* target = Find(window);
    return target != nullptr && target->kind == Kind::Dialog && target->widget != nullptr &&
                   target->widget->isMinimized()
               ? TRUE
               : FALSE;
}

HWND SetFocus(HWND window) {
    const HWND previous = GetFocus();
    Window* target = Find(window);
    if (target == nullptr || target->widget == nullptr) return nullptr;
    target->widget->setFocus(Qt::OtherFocusReason);
    return previous;
}

HWND GetFocus() { return HandleOf(QApplication::focusWidget()); }

HWND GetActiveWindow() { return HandleOf(QApplication::activeWindow()); }

BOOL GetWindowRect(HWND window, RECT* rect) {
    Window* target = Find(window);
    if (target == nullptr || target->widget == nullptr || rect == nullptr) return FALSE;
    const QWidget* widget = target->widget;
    const QPoint origin = widget->isWindow() ? widget->geometry().topLeft() : widget->mapToGlobal(QPoint(0, 0));
    *rect = RECT{origin.x(), origin.y(), origin.x() + widget->width(), origin.y() + widget->height()};
    return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
    Window* target = Find(window);
    if (target == nullptr || target->widget == nullptr || rect == nullptr) return FALSE;
    *rect = RECT{0, 0, target->widget->width(), target->widget->height()};
    return TRUE;
}

BOOL MoveWindowTo(HWND window, int x, int y) {
    Window* target = Find(window);
    if (target == nullptr || target->widget == nullptr) return FALSE;
    QWidget* widget = target->widget;
    if (widget->isWindow()) widget->setGeometry(QRect(QPoint(x, y), widget->size()));
    else widget->move(widget->parentWidget()->mapFromGlobal(QPoint(x, y)));
    return TRUE;
}

BOOL GetWorkArea(RECT* rect) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr || rect == nullptr) return FALSE;
    const QRect area = screen->availableGeometry();
    *rect = RECT{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
    return TRUE;
}
