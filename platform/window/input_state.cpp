// Keyboard state, system metrics and the cursor.
#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QWidget>

#include "platform/window/window.h"

namespace {

constexpr int kIconSizePx = 32;
constexpr SHORT kKeyDown = static_cast<SHORT>(0x8000);

int wait_cursor_depth = 0;

}  // namespace

int GetSystemMetrics(int index) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    switch (index) {
    case SM_CXICON:
    case SM_CYICON: return kIconSizePx;
    case SM_CXSCREEN: return screen != nullptr ? screen->geometry().width() : 0;
    case SM_CYSCREEN: return screen != nullptr ? screen->geometry().height() : 0;
    default: return 0;  // the platform's answer for a metric it does not know
    }
}

SHORT GetKeyState(int virtual_key) {
    // The modifiers of the input being handled, as Qt tracked them.
    const Qt::KeyboardModifiers held = QGuiApplication::keyboardModifiers();
    Qt::KeyboardModifier modifier = Qt::NoModifier;
    switch (virtual_key) {
    case VK_SHIFT: modifier = Qt::ShiftModifier; break;
    case VK_CONTROL: modifier = Qt::ControlModifier; break;
    case VK_MENU: modifier = Qt::AltModifier; break;
    default: return 0;
    }
    return held.testFlag(modifier) ? kKeyDown : 0;
}

void BeginWaitCursor() {
    ++wait_cursor_depth;
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void EndWaitCursor() {
    if (wait_cursor_depth == 0) return;
    --wait_cursor_depth;
    QApplication::restoreOverrideCursor();
}

void ReleaseCapture() {
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
}
