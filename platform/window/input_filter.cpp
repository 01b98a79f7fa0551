#include "platform/window/input_filter.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include "platform/window/dispatcher.h"
#include "platform/window/messages.h"
#include "platform/window/system.h"
#include "platform/window/window.h"

namespace window_system {

namespace {

bool IsUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

// What the window system reads from the display. Qt marks few of them
// spontaneous (keys from the X server are not), so they are known by their
// type; a close request counts only when the window manager made it, as the
// program closes windows of its own in the middle of its handlers.
bool IsFromTheDisplay(const QEvent& event) {
    return event.type() == QEvent::Close ? event.spontaneous() : IsUserInput(event.type());
}

bool IsAltSpace(const QKeyEvent& key) {
    return key.key() == Qt::Key_Space && (key.modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier;
}

}  // namespace

bool InputFilter::eventFilter(QObject* watched, QEvent* event) {
    if (!IsUserInput(event->type())) return false;
    if (IsFromTheDisplay(*event)) {
        // Posted messages come before input, as on the platform. One of them
        // may destroy the window the input was for, which then has none.
        const QPointer<QObject> target(watched);
        DeliverPostedMessages();
        if (target.isNull()) return true;
    }
    if (!watched->isWidgetType()) return false;
    Registry* windows = Windows();
    Window* dialog = windows != nullptr ? windows->FindByWidget(static_cast<QWidget*>(watched)->window()) : nullptr;
    if (dialog == nullptr || dialog->kind != Kind::Dialog) return false;
    if (!dialog->enabled) {
        // A close request left accepted would close the window all the same.
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::Shortcut) {
        // A button's Alt+letter clicks it at once, as the platform's buttons
        // do, instead of Qt's click animated over a tenth of a second.
        auto* button = qobject_cast<QPushButton*>(watched);
        if (button == nullptr || !button->isEnabled()) return false;
        button->setFocus(Qt::ShortcutFocusReason);
        button->click();
        return true;
    }
    if (event->type() != QEvent::KeyPress) return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (key.key() == Qt::Key_F1) {
        // Whatever modifiers are held: the program asks for them itself.
        if (!key.isAutoRepeat()) SendMessageA(dialog->handle, WM_HELP, 0, 0);
        return true;
    }
    if (IsAltSpace(key)) {
        SendMessageA(dialog->handle, WM_SYSCOMMAND, SC_KEYMENU, ' ');
        return true;
    }
    return false;
}

}  // namespace window_system
