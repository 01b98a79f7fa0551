// The interactive move of SC_MOVE. The desktop's own move follows the held
// mouse button, which a menu choice has already let go, so the window
// system moves the window itself: the arrow keys or the mouse move it,
// Enter or a click leaves it there, Esc puts it back.
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "platform/window/window_actions.h"

namespace window_system {

namespace {

constexpr int kKeyStepPx = 8;

class Move : public QObject {
public:
    explicit Move(QWidget* window) : window_(window), start_(window->geometry()), cursor_(QCursor::pos()) {
        // Input for the window's controls too: not every platform grabs.
        qApp->installEventFilter(this);
        window_->grabKeyboard();
        window_->grabMouse(Qt::SizeAllCursor);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != window_) return false;
        switch (event->type()) {
        case QEvent::KeyPress: OnKey(static_cast<QKeyEvent&>(*event)); return true;
        case QEvent::MouseMove: MoveTo(start_.topLeft() + (QCursor::pos() - cursor_)); return true;
        case QEvent::MouseButtonPress: End(); return true;
        case QEvent::KeyRelease:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::ContextMenu: return true;
        default: return false;
        }
    }

private:
    void OnKey(const QKeyEvent& key) {
        const QPoint at = window_->geometry().topLeft();
        switch (key.key()) {
        case Qt::Key_Left: MoveTo(at + QPoint(-kKeyStepPx, 0)); break;
        case Qt::Key_Right: MoveTo(at + QPoint(kKeyStepPx, 0)); break;
        case Qt::Key_Up: MoveTo(at + QPoint(0, -kKeyStepPx)); break;
        case Qt::Key_Down: MoveTo(at + QPoint(0, kKeyStepPx)); break;
        case Qt::Key_Escape: MoveTo(start_.topLeft()); End(); break;
        case Qt::Key_Return:
        case Qt::Key_Enter: End(); break;
        default: break;
        }
    }

    void MoveTo(QPoint at) { window_->setGeometry(QRect(at, window_->size())); }

    void End() {
        window_->releaseKeyboard();
        window_->releaseMouse();
        qApp->removeEventFilter(this);
        deleteLater();
    }

    QWidget* window_;
    const QRect start_;
    const QPoint cursor_;
};

}  // namespace

void StartMove(Window& dialog) {
    if (dialog.widget == nullptr || !dialog.widget->isVisible()) return;
    // Parented to the window, so that it goes with it if the window does.
    auto* move = new Move(dialog.widget);
    move->setParent(dialog.widget);
}

}  // namespace window_system
