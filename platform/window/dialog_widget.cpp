#include "platform/window/dialog_widget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPushButton>
#include <QWindow>

#include "platform/window/messages.h"
#include "platform/window/mnemonic.h"
#include "platform/window/paint_scope.h"
#include "platform/window/styles.h"
#include "platform/window/system.h"
#include "platform/window/window_actions.h"

namespace window_system {

void DialogWidget::reject() {
    // Only the program ends its dialogs; whatever asks Qt to is a cancel.
    SendCancel(handle_);
}

void DialogWidget::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        SendCancel(handle_);
        return;
    }
    // With Alt a caption's letter is its control's mnemonic, whatever has the
    // focus (the input filter makes it a key rather than Qt's shortcut). As in
    // the platform's dialogs, the letter pressed alone works as its mnemonic
    // too when the control with the focus has no use for it; a list box takes
    // every typed character for itself there.
    const Qt::KeyboardModifiers alt_free = modifiers & ~Qt::AltModifier;
    if (alt_free == Qt::NoModifier || alt_free == Qt::ShiftModifier) {
        const bool alt = (modifiers & Qt::AltModifier) != 0;
        const QString letter = alt ? MnemonicLetter(*event) : event->text();
        if (letter.size() == 1 && letter[0].isLetterOrNumber() && (alt || !FocusWantsCharacters()) &&
            PressMnemonic(letter.toLower())) {
            return;
        }
    }
    // Enter presses the focused push button, else the default one.
    QDialog::keyPressEvent(event);
}

bool DialogWidget::FocusWantsCharacters() const {
    Registry* windows = Windows();
    const Window* focus = windows != nullptr ? windows->FindByWidget(QApplication::focusWidget()) : nullptr;
    return focus != nullptr && focus->kind == Kind::ListBox;
}

bool DialogWidget::PressMnemonic(const QString& key) {
    Registry* windows = Windows();
    Window* dialog = windows != nullptr ? windows->FindDialog(handle_) : nullptr;
    Window* control = dialog != nullptr ? MnemonicControl(*dialog, key) : nullptr;
    if (control == nullptr) return false;
    if (control->kind == Kind::Button) {
        auto* button = static_cast<QPushButton*>(control->widget.data());
        button->setFocus(Qt::ShortcutFocusReason);
        // At once, as the platform's buttons do: Qt's animated click would
        // hold the press back a tenth of a second.
        button->click();
    } else {
        static_cast<QLabel*>(control->widget.data())->buddy()->setFocus(Qt::ShortcutFocusReason);
    }
    return true;
}

void DialogWidget::closeEvent(QCloseEvent* event) {
    // The close box asks the program, which ends the dialog if it will.
    event->ignore();
    SendMessageA(handle_, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void DialogWidget::paintEvent(QPaintEvent* event) {
    Registry* windows = Windows();
    Window* dialog = windows != nullptr ? windows->FindDialog(handle_) : nullptr;
    if (dialog == nullptr) return;
    PaintScope scope(*dialog, event->rect());
    SendMessageA(handle_, WM_PAINT, 0, 0);
}

void DialogWidget::contextMenuEvent(QContextMenuEvent* event) {
    Registry* windows = Windows();
    Window* dialog = windows != nullptr ? windows->FindDialog(handle_) : nullptr;
    if (dialog == nullptr || event->reason() != QContextMenuEvent::Mouse || childAt(event->pos()) != nullptr) {
        event->ignore();
        return;
    }
    OpenSystemMenuAt(*dialog, event->globalPos().x(), event->globalPos().y());
}

void DialogWidget::ActivateWhenExposed() {
    activate_when_exposed_ = true;
    if (windowHandle() != nullptr && windowHandle()->isExposed()) {
        activate_when_exposed_ = false;
        activateWindow();
    }
}

void DialogWidget::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!watching_window_ && windowHandle() != nullptr) {
        windowHandle()->installEventFilter(this);
        watching_window_ = true;
    }
}

bool DialogWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose && activate_when_exposed_ && windowHandle() != nullptr &&
        windowHandle()->isExposed()) {
        activate_when_exposed_ = false;
        activateWindow();
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace window_system
