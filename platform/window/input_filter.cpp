#include "platform/window/input_filter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <QWindow>

#include "platform/window/dispatcher.h"
#include "platform/window/mnemonic.h"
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

// The window that has the keyboard while dialog is disabled under it: the
// last shown of its visible windows (a message box, a dialog it owns), or
// whichever holds it in turn when that one is disabled too.
QWidget* WindowOver(const QWidget& dialog) {
    QWidget* over = nullptr;
    for (QObject* child : dialog.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget != nullptr && widget->isWindow() && widget->isVisible() && widget->windowType() != Qt::Popup) {
            over = widget;
        }
    }
    Registry* windows = Windows();
    const Window* record = over != nullptr && windows != nullptr ? windows->FindByWidget(over) : nullptr;
    if (record != nullptr && record->kind == Kind::Dialog && !record->enabled) {
        if (QWidget* further = WindowOver(*over)) return further;
    }
    return over;
}

// A key read for a dialog that a box has disabled since it was typed goes to
// the focus of the window now over it, as the platform hands keys to the
// focus as it is when they are read: keys typed ahead of a box reach it.
// False when no window is over the dialog.
bool PassKeyOver(const QWidget& dialog, const QKeyEvent& key) {
    QWidget* over = WindowOver(dialog);
    if (over == nullptr) return false;
    QWidget* target = over->focusWidget() != nullptr ? over->focusWidget() : over;
    QKeyEvent copy(key.type(), key.key(), key.modifiers(), key.nativeScanCode(), key.nativeVirtualKey(),
                   key.nativeModifiers(), key.text(), key.isAutoRepeat(), static_cast<quint16>(key.count()));
    QCoreApplication::sendEvent(target, &copy);
    return true;
}

// The widget of a top-level window, as Qt's window for it is known.
QWidget* WidgetOfWindow(const QObject* window) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() == window) return widget;
    }
    return nullptr;
}

// The dialog a press of a mouse button is for when that dialog is disabled,
// as its window reads the press from the display; null otherwise. Qt gives
// the focus to the control under the mouse before any filter of the control
// sees the press, so it is stopped on its way to the control.
QWidget* DisabledDialogPressed(const QObject& window, const QEvent& event) {
    if (event.type() != QEvent::MouseButtonPress && event.type() != QEvent::MouseButtonDblClick) return nullptr;
    Registry* windows = Windows();
    QWidget* widget = windows != nullptr ? WidgetOfWindow(&window) : nullptr;
    const Window* dialog = widget != nullptr ? windows->FindByWidget(widget) : nullptr;
    return dialog != nullptr && dialog->kind == Kind::Dialog && !dialog->enabled ? widget : nullptr;
}

bool IsAltSpace(const QKeyEvent& key) {
    return key.key() == Qt::Key_Space && (key.modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier;
}

// Alt, or Alt and Shift, with the letter or digit of one of dialog's
// mnemonics. Any other Alt+key is left to Qt's shortcuts, which also match
// a caption's Latin letter from a key of another layout.
bool IsAltMnemonic(const Window& dialog, const QKeyEvent& key) {
    const Qt::KeyboardModifiers held = key.modifiers() & ~Qt::KeypadModifier;
    if (held != Qt::AltModifier && held != (Qt::AltModifier | Qt::ShiftModifier)) return false;
    return MnemonicControl(dialog, MnemonicLetter(key)) != nullptr;
}

}  // namespace

bool TakesUserInput(const QWidget& control) {
    const QWidget* top = control.window();
    if (!top->isVisible()) return false;
    Registry* windows = Windows();
    const Window* dialog = windows != nullptr ? windows->FindByWidget(top) : nullptr;
    return dialog == nullptr || dialog->kind != Kind::Dialog || dialog->enabled;
}

bool InputFilter::eventFilter(QObject* watched, QEvent* event) {
    if (!IsUserInput(event->type())) return false;
    if (IsFromTheDisplay(*event)) {
        // Posted messages come before input, as on the platform. One of them
        // may destroy the window the input was for, which then has none.
        const QPointer<QObject> target(watched);
        DeliverPostedMessages();
        if (target.isNull()) return true;
    }
    if (!watched->isWidgetType()) {
        // The window's own event, before Qt hands it to the control under the mouse.
        if (QWidget* dialog = watched->isWindowType() ? DisabledDialogPressed(*watched, *event) : nullptr) {
            // The window over it takes the keyboard, as the platform
            // activates the box that a click on a disabled window is meant
            // for (the user may have been in another program meanwhile).
            if (QWidget* over = WindowOver(*dialog)) over->activateWindow();
            event->ignore();
            return true;
        }
        return false;
    }
    QWidget* top = static_cast<QWidget*>(watched)->window();
    if (IsFromTheDisplay(*event) && !top->isVisible()) {
        // Read for the window while it was shown, and handed on after it
        // closed (a screen reader's bridge hands keys back late, and clicks
        // wait for those keys, input_order.h): a closed window takes no
        // input, as the display gives none to a window no longer shown. Esc,
        // then Alt+Space, Up, Return had opened the About box after the main
        // window had closed, and a click on Play had pressed it there.
        event->accept();
        return true;
    }
    Registry* windows = Windows();
    Window* dialog = windows != nullptr ? windows->FindByWidget(top) : nullptr;
    if (dialog == nullptr || dialog->kind != Kind::Dialog) return false;
    if (event->type() == QEvent::ShortcutOverride && IsAltMnemonic(*dialog, static_cast<const QKeyEvent&>(*event))) {
        // Qt tries its shortcuts as a key reaches the window, before a screen
        // reader's bridge takes the key, and so ahead of the keys read before
        // it that the bridge still keeps (input_order.h): with a reader
        // attached, Enter, Alt+L typed together cleared the selection before
        // the Enter pressed Play. Taken as a key, a mnemonic comes in its
        // turn, as on the platform (DialogWidget::keyPressEvent), and one read
        // for a dialog that a box has disabled meanwhile is passed on to the
        // box, as any key is.
        event->accept();
        return true;
    }
    if (!dialog->enabled) {
        // Accepted once passed on, so that it goes no further up the dialog
        // and is passed on once.
        const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
        if (key && dialog->widget != nullptr && PassKeyOver(*dialog->widget, static_cast<const QKeyEvent&>(*event))) {
            event->accept();
            return true;
        }
        // A close request left accepted would close the window all the same.
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::Shortcut) {
        // A button's Alt+letter that Qt matched (from a key of another
        // layout) clicks it at once, as the platform's buttons do, instead
        // of Qt's click animated over a tenth of a second.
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
