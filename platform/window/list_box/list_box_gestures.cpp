// The user's gestures on the list box, as the platform's extended-selection
// list box answers them:
//   click            selects that entry alone; it becomes anchor and caret
//   Shift+click      selects the range from the anchor to it, only that range
//   Ctrl+click       toggles it; it becomes anchor and caret
//   Ctrl+Shift+click adds the range from the anchor to it
//   drag             extends as Shift+click would, to the entry under the mouse
//   arrows, Home, End, Page Up/Down  select the entry moved to alone
//   Shift+those      select the range from the anchor to it
//   Ctrl+those       move the caret (focus rectangle) only
//   Space            selects the caret's entry alone; Ctrl+Space toggles it;
//                    Shift+Space selects the range from the anchor to it
//   a letter or digit   selects the next entry, after the caret and round to
//                    the first, whose text begins with it, after one leading
//                    space or "[" (a file or a directory of LB_DIR's form)
//   Ctrl+Enter       sends LBN_DBLCLK for the caret's entry, as a
//                    double-click on it would, the selection left alone
//   Backspace        puts the caret on "[..]", the parent directory in
//                    LB_DIR's form, and sends LBN_DBLCLK for it; nothing
//                    when the list has no such entry
// A list without LBS_EXTENDEDSEL answers every gesture as the plain one.
// A mouse gesture (press to release) sends at most one LBN_SELCHANGE, on the
// release, and only if it changed the selection. An arrow key sends one
// whether or not the selection changed, as the platform documents for lists
// of several selected entries; so do Home, End, Page Up/Down, Space and a
// letter that finds its entry, as the platform's list does. Keys the list
// does not use (Enter, Esc, Tab, anything with Alt) are left to the dialog.
// Gaining and losing the focus sends LBN_SETFOCUS and LBN_KILLFOCUS.
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStyleHints>

#include <algorithm>
#include <cstdlib>

#include "platform/window/list_box/entry_model.h"
#include "platform/window/list_box/list_box_view.h"
#include "platform/window/messages.h"
#include "platform/window/text/display_text.h"

namespace list_box {
namespace {

bool Has(Qt::KeyboardModifiers modifiers, Qt::KeyboardModifier modifier) { return (modifiers & modifier) != 0; }

}  // namespace

int ListBoxView::RowAt(const QPoint& position) const {
    const QModelIndex index = indexAt(position);
    return index.isValid() ? index.row() : Selection::none;
}

// While dragging, a point above or below the viewport reaches one entry
// beyond the visible ones, so that the list scrolls as the drag goes on;
// the empty space below the last entry stands for the last entry.
int ListBoxView::RowForDrag(const QPoint& position) const {
    const int count = static_cast<int>(entries_.settled_size());
    if (count == 0) return Selection::none;
    const int x = viewport()->width() / 2;
    if (position.y() < 0) {
        const int top = RowAt(QPoint(x, 0));
        return top <= 0 ? 0 : top - 1;
    }
    if (position.y() >= viewport()->height()) {
        const int bottom = RowAt(QPoint(x, viewport()->height() - 1));
        return bottom < 0 || bottom + 1 >= count ? count - 1 : bottom + 1;
    }
    const int row = RowAt(QPoint(x, position.y()));
    return row < 0 ? count - 1 : row;
}

int ListBoxView::RowsPerPage() const {
    const int row_height = sizeHintForRow(0);
    if (row_height <= 0) return 1;
    return std::max(1, viewport()->height() / row_height);
}

bool ListBoxView::Click(int row, bool shift, bool ctrl) {
    const auto at = static_cast<std::size_t>(row);
    bool changed = false;
    dragging_ = true;
    drag_sets_range_only_ = true;
    if (!extended_selection() || (!shift && !ctrl)) {
        changed = selection_.SelectOnlyRange(at, at);
        selection_.anchor = row;
    } else if (!shift) {
        changed = selection_.Toggle(at);
        selection_.anchor = row;
        drag_sets_range_only_ = false;
        drag_state_ = selection_.IsSelected(at);
    } else {
        if (selection_.anchor < 0) selection_.anchor = row;
        const auto anchor = static_cast<std::size_t>(selection_.anchor);
        changed = ctrl ? selection_.SetRange(anchor, at, true) : selection_.SelectOnlyRange(anchor, at);
        drag_sets_range_only_ = !ctrl;
        drag_state_ = true;
    }
    selection_.caret = row;
    return changed;
}

void ListBoxView::StopDrag() {
    dragging_ = false;
    drag_scroll_.stop();
}

void ListBoxView::DragTo(int row) {
    if (!dragging_ || row < 0 || row == selection_.caret) return;
    const auto at = static_cast<std::size_t>(row);
    bool changed = false;
    if (!extended_selection()) {
        changed = selection_.SelectOnlyRange(at, at);
        selection_.anchor = row;
    } else {
        const auto anchor = static_cast<std::size_t>(selection_.anchor < 0 ? row : selection_.anchor);
        changed = drag_sets_range_only_ ? selection_.SelectOnlyRange(anchor, at)
                                        : selection_.SetRange(anchor, at, drag_state_);
    }
    selection_.caret = row;
    notice_pending_ = notice_pending_ || changed;
    MarkViewStale(changed);
    SyncView();
    ScrollToCaret();
}

bool ListBoxView::MoveCaret(int target, bool shift, bool ctrl) {
    const auto at = static_cast<std::size_t>(target);
    bool changed = false;
    if (!extended_selection() || (!shift && !ctrl)) {
        changed = selection_.SelectOnlyRange(at, at);
        selection_.anchor = target;
    } else if (shift) {
        if (selection_.anchor < 0) selection_.anchor = selection_.caret < 0 ? target : selection_.caret;
        const auto anchor = static_cast<std::size_t>(selection_.anchor);
        changed = ctrl ? selection_.SetRange(anchor, at, true) : selection_.SelectOnlyRange(anchor, at);
    }
    selection_.caret = target;
    return changed;
}

// The entry the typed character moves to, or none.
int ListBoxView::TypedTarget(const QString& typed) const {
    const int count = static_cast<int>(entries_.settled_size());
    for (int step = 1; step <= count; ++step) {
        const int row = (std::max(selection_.caret, -1) + step) % count;
        QString name = DisplayText(entries_.text(static_cast<std::size_t>(row)));
        if (name.startsWith(u' ') || name.startsWith(u'[')) name.remove(0, 1);
        if (name.startsWith(typed, Qt::CaseInsensitive)) return row;
    }
    return Selection::none;
}

int ListBoxView::ParentEntry() const {
    for (std::size_t row = 0; row < entries_.settled_size(); ++row) {
        if (entries_.text(row) == "[..]") return static_cast<int>(row);
    }
    return Selection::none;
}

// Sends LBN_DBLCLK for the entry at row, made the caret first.
void ListBoxView::OpenEntry(int row) {
    if (row < 0 || !FlushPendingNotice()) return;
    selection_.caret = row;
    MarkViewStale(false);
    SyncView();
    ScrollToCaret();
    SendNotice(LBN_DBLCLK);
}

bool ListBoxView::Space(bool shift, bool ctrl) {
    if (selection_.caret < 0) selection_.caret = 0;
    const int caret = selection_.caret;
    const auto at = static_cast<std::size_t>(caret);
    if (!extended_selection() || (!shift && !ctrl)) {
        selection_.anchor = caret;
        return selection_.SelectOnlyRange(at, at);
    }
    if (ctrl && !shift) {
        selection_.anchor = caret;
        return selection_.Toggle(at);
    }
    if (selection_.anchor < 0) selection_.anchor = caret;
    const auto anchor = static_cast<std::size_t>(selection_.anchor);
    return ctrl ? selection_.SetRange(anchor, at, true) : selection_.SelectOnlyRange(anchor, at);
}

void ListBoxView::ScrollToCaret() {
    if (selection_.caret >= 0) scrollTo(model_->index(selection_.caret), EnsureVisible);
}

bool ListBoxView::FinishGesture(bool changed, bool notice_anyway) {
    MarkViewStale(changed);
    SyncView();
    ScrollToCaret();
    return !(changed || notice_anyway) || SendNotice(LBN_SELCHANGE);
}

bool ListBoxView::FlushPendingNotice() {
    if (!notice_pending_) return true;
    notice_pending_ = false;
    return SendNotice(LBN_SELCHANGE);
}

// The entry a press is on, and whether it is the second press of a
// double-click. The first press of a double-click may scroll a half-shown
// entry into view; the second, wherever the entry now is, is on the entry the
// first one was on, as the double-click is. If the list has scrolled since by
// other means (a key, the wheel), the second press is on the entry under it,
// and a second press only if that is the first press's entry: the entry the
// first press was on may be out of sight by then. A second press is near the
// first on the screen, as the platform's double-click area has it, also when
// the window system calls it a double-click: Qt under X calls a press far
// from the first one so when the pointer went to another entry and the wheel
// was turned there in quick succession, as if the pointer had not moved.
// Qt's own double-click keeps within its distance of the first press either
// way.
int ListBoxView::PressedRow(const QMouseEvent& event, bool* second_press, bool* elsewhere) {
    const QPoint at = event.globalPosition().toPoint();
    const QPoint moved = at - last_press_.at;
    const bool double_click = event.type() == QEvent::MouseButtonDblClick;
    const bool near =
        double_click ? std::max(std::abs(moved.x()), std::abs(moved.y())) <=
                           QGuiApplication::styleHints()->mouseDoubleClickDistance()
                     : moved.manhattanLength() < QApplication::startDragDistance();
    const bool in_time =
        double_click ||
        event.timestamp() - last_press_.time_ms < static_cast<quint64>(QApplication::doubleClickInterval());
    const bool may_be_second =
        last_press_.row >= 0 && last_press_.row < static_cast<int>(entries_.settled_size()) && near && in_time;
    const bool scrolled_since = verticalScrollBar()->value() != last_press_.scrolled_to;
    const int under = RowAt(event.position().toPoint());
    const bool moved_away = may_be_second && scrolled_since && under != last_press_.row;
    const bool second = may_be_second && !moved_away;
    const int row = second ? last_press_.row : under;
    last_press_ = {second ? Selection::none : row, at, event.timestamp(), 0};
    if (second_press != nullptr) *second_press = second;
    if (elsewhere != nullptr) *elsewhere = moved_away;
    return row;
}

void ListBoxView::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (!FlushPendingNotice()) return;
    press_since_release_ = true;
    if (event->button() != Qt::LeftButton) return;
    const int row = PressedRow(*event, nullptr, &pressed_elsewhere_);
    pressed_row_ = row;
    if (row < 0) return;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool changed = Click(row, Has(modifiers, Qt::ShiftModifier), Has(modifiers, Qt::ControlModifier));
    notice_pending_ = changed;
    MarkViewStale(changed);
    SyncView();
    ScrollToCaret();
    last_press_.scrolled_to = verticalScrollBar()->value();
}

void ListBoxView::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (!dragging_ || (event->buttons() & Qt::LeftButton) == 0) return;
    drag_position_ = event->position().toPoint();
    const bool outside = drag_position_.y() < 0 || drag_position_.y() >= viewport()->height();
    if (outside && !drag_scroll_.isActive()) drag_scroll_.start();
    if (!outside) drag_scroll_.stop();
    DragTo(RowForDrag(drag_position_));
}

void ListBoxView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    press_since_release_ = false;
    if (event->button() != Qt::LeftButton) return;
    StopDrag();
    FlushPendingNotice();
}

// Depending on the platform, the second press of a double-click arrives as a
// press followed by the double-click, or as the double-click alone; it acts
// on the selection once either way. One alone that is no second press
// (PressedRow), or one after a press on another entry than the first press's,
// is a click.
void ListBoxView::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    bool second = !pressed_elsewhere_;
    const int row = press_since_release_ ? pressed_row_ : PressedRow(*event, &second);
    if (row < 0) return;
    if (!press_since_release_) {
        const Qt::KeyboardModifiers modifiers = event->modifiers();
        notice_pending_ =
            Click(row, Has(modifiers, Qt::ShiftModifier), Has(modifiers, Qt::ControlModifier)) || notice_pending_;
        MarkViewStale(true);
        SyncView();
        ScrollToCaret();
        last_press_.scrolled_to = verticalScrollBar()->value();
    }
    press_since_release_ = true;
    if (!FlushPendingNotice()) return;
    if (second) SendNotice(LBN_DBLCLK);
}

void ListBoxView::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (Has(modifiers, Qt::AltModifier) || Has(modifiers, Qt::MetaModifier)) {
        event->ignore();
        return;
    }
    const bool shift = Has(modifiers, Qt::ShiftModifier);
    const bool ctrl = Has(modifiers, Qt::ControlModifier);
    const int count = static_cast<int>(entries_.settled_size());
    const int caret = selection_.caret;
    const int page = RowsPerPage();
    int target = 0;
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left: target = caret < 0 ? 0 : caret - 1; break;
        case Qt::Key_Down:
        case Qt::Key_Right: target = caret < 0 ? 0 : caret + 1; break;
        case Qt::Key_Home: target = 0; break;
        case Qt::Key_End: target = count - 1; break;
        case Qt::Key_PageUp: target = caret < 0 ? 0 : caret - std::max(1, page - 1); break;
        case Qt::Key_PageDown: target = caret < 0 ? 0 : caret + std::max(1, page - 1); break;
        case Qt::Key_Space:
            event->accept();
            if (count > 0 && FlushPendingNotice()) FinishGesture(Space(shift, ctrl), true);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!ctrl || shift) {
                event->ignore();
                return;
            }
            event->accept();
            OpenEntry(caret);
            return;
        case Qt::Key_Backspace:
            event->accept();
            if (!ctrl && !shift) OpenEntry(ParentEntry());
            return;
        default: {
            const QString typed = event->text();
            if (ctrl || typed.size() != 1 || !typed[0].isLetterOrNumber()) {
                event->ignore();
                return;
            }
            event->accept();
            // Shift only makes the letter a capital: the match ignores case.
            target = count > 0 ? TypedTarget(typed) : Selection::none;
            if (target >= 0 && FlushPendingNotice()) FinishGesture(MoveCaret(target, false, false), true);
            return;
        }
    }
    event->accept();
    if (count == 0 || !FlushPendingNotice()) return;
    target = std::clamp(target, 0, count - 1);
    FinishGesture(MoveCaret(target, shift, ctrl), true);
}

void ListBoxView::focusInEvent(QFocusEvent* event) {
    // With the focus, the caret's entry shows the focus rectangle; a list
    // that has entries but no caret yet puts it on the first entry.
    if (selection_.caret < 0 && entries_.size() > 0) {
        Settle();
        selection_.caret = 0;
        MarkViewStale(false);
        SyncView();
    }
    QPointer<ListBoxView> alive(this);
    QListView::focusInEvent(event);
    if (!alive) return;
    AnnounceCaretAfterFocusIn();
    // A menu that opens and closes over the window leaves the focus where it
    // was, as the platform's menus do.
    if (event->reason() != Qt::PopupFocusReason) SendFocusNotice(LBN_SETFOCUS);
}

void ListBoxView::focusOutEvent(QFocusEvent* event) {
    QPointer<ListBoxView> alive(this);
    if (!FlushPendingNotice() || !alive) return;
    QListView::focusOutEvent(event);
    if (alive && event->reason() != Qt::PopupFocusReason) SendFocusNotice(LBN_KILLFOCUS);
}

void ListBoxView::hideEvent(QHideEvent* event) {
    QPointer<ListBoxView> alive(this);
    StopDrag();
    FlushPendingNotice();
    if (alive) QListView::hideEvent(event);
}

}  // namespace list_box
