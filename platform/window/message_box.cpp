#include "platform/window/message_box.h"

#include <QAbstractButton>
#include <QEventLoop>
#include <QMessageBox>

#include "platform/window/messages.h"
#include "platform/window/system.h"
#include "platform/window/text/display_text.h"
#include "platform/window/window.h"

namespace {

constexpr UINT kButtonsMask = 0x000F;
constexpr UINT kIconMask = 0x00F0;

// The dialog that owns a box asked for by one of its controls.
window_system::Window* OwningDialog(HWND owner) {
    window_system::Registry* windows = window_system::Windows();
    window_system::Window* window = windows != nullptr ? windows->Find(owner) : nullptr;
    if (window != nullptr && window->kind != window_system::Kind::Dialog) window = windows->FindDialog(window->parent);
    return window != nullptr && window->widget != nullptr ? window : nullptr;
}

}  // namespace

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
    if (window_system::Current() == nullptr) return 0;
    // One OK button is the only set of buttons there is; anything else fails.
    if ((type & kButtonsMask) != MB_OK) return 0;
    window_system::Window* dialog = OwningDialog(owner);
    const HWND owner_handle = dialog != nullptr ? dialog->handle : nullptr;

    QMessageBox box(dialog != nullptr ? dialog->widget.data() : nullptr);
    if (dialog != nullptr) box.setFont(dialog->widget->font());
    box.setTextFormat(Qt::PlainText);
    box.setIcon((type & kIconMask) == MB_ICONEXCLAMATION ? QMessageBox::Warning : QMessageBox::NoIcon);
    box.setWindowTitle(DisplayText(caption != nullptr ? caption : "Error"));
    box.setText(DisplayText(text != nullptr ? text : ""));
    box.setStandardButtons(QMessageBox::Ok);
    // The focus is on the button from the start, as the platform's boxes
    // have it: keys typed ahead of the box, read before it is activated, go
    // to the box's focus (input_filter.cpp), and Space presses the button as
    // Return does. Qt would give the button the focus only on activation.
    if (QAbstractButton* ok = box.button(QMessageBox::Ok)) ok->setFocus(Qt::OtherFocusReason);

    // The owner takes no input while the box is up; its look stays. It is
    // disabled as the platform disables it, not blocked by Qt, which would
    // drop the keys typed for it before the box came up instead of letting
    // them reach the box.
    const BOOL was_disabled = owner_handle != nullptr ? EnableWindow(owner_handle, FALSE) : TRUE;
    bool given_back = false;
    // The owner takes the input back as the box closes, before the input
    // already read after what closed it is handled (the box's loop hands
    // that on before it returns), and takes the activation back.
    const auto give_back = [&] {
        if (given_back || owner_handle == nullptr || !IsWindow(owner_handle)) return;
        given_back = true;
        if (!was_disabled) EnableWindow(owner_handle, TRUE);
        if (window_system::Window* still = OwningDialog(owner_handle); still != nullptr && still->enabled) {
            still->widget->activateWindow();
        }
    };
    if (dialog != nullptr) {
        // A message box makes itself application modal when it is made.
        box.setWindowModality(Qt::NonModal);
        QEventLoop loop;
        QObject::connect(&box, &QDialog::finished, &loop, [&] {
            give_back();
            loop.quit();
        });
        box.show();
        // It takes the keyboard as it comes up, as dialogs do: on an X
        // server with no window manager nothing would give it, and a screen
        // reader would not hear it open. Qt activates it once it is mapped.
        box.activateWindow();
        loop.exec();
    } else {
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
    }
    give_back();
    return IDOK;
}
