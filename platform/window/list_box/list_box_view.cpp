#include "platform/window/list_box/list_box_view.h"

#include <cstdio>
#include <exception>
#include <utility>
#include <vector>

#include <QAccessible>
#include <QFocusEvent>
#include <QItemSelection>
#include <QPointer>
#include <QHelpEvent>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>

#include "platform/window/list_box/banded_scroll_bar.h"
#include "platform/window/list_box/entry_model.h"
#include "platform/window/messages.h"
#include "platform/window/styles.h"

namespace list_box {
namespace {

constexpr int drag_scroll_interval_ms = 50;

std::unique_ptr<const EntryOrder> OrderFor(DWORD style) {
    if ((style & LBS_SORT) == 0) return nullptr;
    return std::make_unique<EntryOrder>(EntryOrder::LocaleNameFromEnvironment());
}

}  // namespace

ListBoxView::ListBoxView(QWidget* parent, DWORD style, Notify notify, InputGate takes_input)
    : QListView(parent),
      style_(style),
      notify_(std::move(notify)),
      takes_input_(std::move(takes_input)),
      entries_(OrderFor(style)) {
    model_ = new EntryModel(entries_, this);
    setModel(model_);
    setVerticalScrollBar(new BandedScrollBar(Qt::Vertical, this));
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ListBoxView::OnViewSelectionChanged);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { OnViewCurrentChanged(current); });
    ApplyStyle();
    drag_scroll_.setInterval(drag_scroll_interval_ms);
    connect(&drag_scroll_, &QTimer::timeout, this, [this] { DragTo(RowForDrag(drag_position_)); });
}

ListBoxView::~ListBoxView() = default;

bool ListBoxView::extended_selection() const { return (style_ & LBS_EXTENDEDSEL) != 0; }

void ListBoxView::ApplyStyle() {
    setUniformItemSizes(true);
    // Long names that differ near their end (a number, the extension) stay
    // told apart; the whole name is in the entry's tooltip.
    setTextElideMode(Qt::ElideMiddle);
    setEditTriggers(NoEditTriggers);
    setDragEnabled(false);
    setAutoScroll(false);
    setSelectionBehavior(SelectRows);
    setSelectionMode(extended_selection() ? ExtendedSelection : SingleSelection);
    setVerticalScrollMode(ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy((style_ & WS_TABSTOP) != 0 ? Qt::StrongFocus : Qt::ClickFocus);
    if ((style_ & WS_BORDER) != 0) {
        setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    } else {
        setFrameStyle(QFrame::NoFrame);
    }
    if ((style_ & WS_VSCROLL) == 0) {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else if ((style_ & LBS_DISABLENOSCROLL) != 0) {
        // Always shown, and disabled while everything fits.
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        QScrollBar* bar = verticalScrollBar();
        bar->setEnabled(false);
        connect(bar, &QScrollBar::rangeChanged, bar, [bar](int min, int max) { bar->setEnabled(max > min); });
    } else {
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
}

std::size_t ListBoxView::AddEntry(std::string_view text) {
    const std::size_t index = entries_.Add(text);
    // The view learns of the new entries once, when they are settled.
    MarkViewStale(false);
    return index;
}

void ListBoxView::ResetContent() {
    syncing_ = true;
    model_->BeginReset();
    entries_.Clear();
    selection_.Reset(0);
    model_->EndReset();
    // Qt keeps the scroll bar's value through a reset; entries added next
    // would show from the old list's position, clamped to the new length
    // (the end of a shorter list). An emptied list starts at its top.
    verticalScrollBar()->setValue(0);
    syncing_ = false;
    StopDrag();
    notice_pending_ = false;
    last_press_ = {};
    pressed_row_ = Selection::none;
    refilled_ = true;
    MarkViewStale(true);
}

void ListBoxView::Settle() {
    if (!entries_.has_pending()) return;
    syncing_ = true;
    model_->BeginReset();
    const std::vector<std::uint32_t> new_index_of_old = entries_.Settle();
    selection_.Remap(new_index_of_old, entries_.settled_size());
    model_->EndReset();
    syncing_ = false;
    last_press_ = {};
    // A reset empties Qt's selection model; it is filled again from the bits.
    MarkViewStale(true);
}

void ListBoxView::SelectionChangedByProgram() { MarkViewStale(true); }

void ListBoxView::SetCaret(int index, bool partly_visible_is_enough) {
    selection_.caret = index;
    MarkViewStale(false);
    SyncView();
    const QModelIndex item = model_->index(index);
    const QRect rect = visualRect(item);
    if (partly_visible_is_enough && rect.intersects(viewport()->rect())) return;
    scrollTo(item, EnsureVisible);
}

int ListBoxView::TopIndex() {
    Settle();
    const QModelIndex top = indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : 0;
}

void ListBoxView::keyboardSearch(const QString&) {
    // Typed letters move through the list by its own gesture, which looks
    // past the leading space or "[" of an entry. Keeping Qt's search away
    // also keeps its selection changes away from the bits.
}

void ListBoxView::MarkViewStale(bool selection_changed) {
    selection_stale_ = selection_stale_ || selection_changed;
    caret_stale_ = true;
    if (sync_posted_) return;
    sync_posted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            sync_posted_ = false;
            SyncView();
        },
        Qt::QueuedConnection);
}

void ListBoxView::SyncView() {
    if (model_ == nullptr || syncing_) return;
    Settle();
    if (!selection_stale_ && !caret_stale_) return;
    syncing_ = true;
    QItemSelectionModel* view_selection = selectionModel();
    if (selection_stale_) {
        QItemSelection ranges;
        selection_.ForEachRun([&](std::size_t first, std::size_t last) {
            ranges.append(QItemSelectionRange(model_->index(static_cast<int>(first)),
                                              model_->index(static_cast<int>(last))));
        });
        const QItemSelection before = QAccessible::isActive() ? view_selection->selection() : QItemSelection();
        // Clearing first keeps both calls linear: Qt compares old and new
        // selections range by range only when both are non-empty.
        view_selection->select(QItemSelection(), QItemSelectionModel::Clear);
        if (!ranges.isEmpty()) view_selection->select(ranges, QItemSelectionModel::Select);
        if (QAccessible::isActive()) AnnounceSelection(before);
    }
    const int caret = selection_.caret;
    const QModelIndex current =
        caret >= 0 && static_cast<std::size_t>(caret) < entries_.settled_size() ? model_->index(caret) : QModelIndex();
    if (view_selection->currentIndex() != current) {
        view_selection->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    }
    selection_stale_ = false;
    caret_stale_ = false;
    syncing_ = false;
    if (refilled_) {
        refilled_ = false;
        // The entry an assistive tool last heard take the focus is gone with
        // the old entries: it hears the list take it, filled anew.
        if (hasFocus() && QAccessible::isActive()) {
            QAccessibleEvent focus(this, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
    }
}

void ListBoxView::AnnounceSelection(const QItemSelection& before) {
    // Each entry's change is one message to every reader: past this many,
    // only the entries in view are told, as they are what shows the change.
    constexpr std::size_t max_entries_told = 256;
    Selection shown;
    shown.Reset(entries_.settled_size());
    for (const QItemSelectionRange& range : before) {
        shown.SetRange(static_cast<std::size_t>(range.top()), static_cast<std::size_t>(range.bottom()), true);
    }
    std::vector<int> changed = ChangedRows(shown, 0, shown.size(), max_entries_told);
    if (changed.size() > max_entries_told) {
        const QModelIndex top = indexAt(QPoint(1, 1));
        const QModelIndex bottom = indexAt(QPoint(1, viewport()->height() - 1));
        const std::size_t first = top.isValid() ? static_cast<std::size_t>(top.row()) : 0;
        const std::size_t end = bottom.isValid() ? static_cast<std::size_t>(bottom.row()) + 1 : shown.size();
        changed = ChangedRows(shown, first, end, shown.size());
        // Not relayed by every bridge; where it is, the reader reads the
        // list's selection again.
        QAccessibleEvent within(this, QAccessible::SelectionWithin);
        QAccessible::updateAccessibility(&within);
    }
    for (int row : changed) {
        const bool selected = selection_.IsSelected(static_cast<std::size_t>(row));
        QAccessibleEvent event(this, selected ? QAccessible::SelectionAdd : QAccessible::SelectionRemove);
        event.setChild(row);
        QAccessible::updateAccessibility(&event);
    }
}

std::vector<int> ListBoxView::ChangedRows(const Selection& shown, std::size_t first, std::size_t end,
                                          std::size_t limit) const {
    std::vector<int> changed;
    for (std::size_t row = first; row < end && row < shown.size() && changed.size() <= limit; ++row) {
        if (shown.IsSelected(row) != selection_.IsSelected(row)) changed.push_back(static_cast<int>(row));
    }
    return changed;
}

// While the view is brought in step, Qt would tell assistive tools of the
// first entry of each step only, halfway through (cleared, not yet selected
// again): AnnounceSelection tells them of every entry once it is done.
void ListBoxView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    if (syncing_) {
        QAbstractItemView::selectionChanged(selected, deselected);
    } else {
        QListView::selectionChanged(selected, deselected);
    }
}

// Qt tells assistive tools of the list taking the focus after its focus-in
// handler, and of an entry only as the caret moves: a reader would hear the
// list and not which entry is the caret. It hears the entry next, unless the
// caret moves first (a click) and Qt has told of it already.
void ListBoxView::AnnounceCaretAfterFocusIn() {
    if (!QAccessible::isActive()) return;
    caret_heard_ = false;
    QMetaObject::invokeMethod(
        this,
        [this] {
            SyncView();
            const int caret = selection_.caret;
            if (caret_heard_ || !hasFocus() || !QAccessible::isActive() || caret < 0 ||
                static_cast<std::size_t>(caret) >= entries_.settled_size()) {
                return;
            }
            caret_heard_ = true;
            QAccessibleEvent focus(this, QAccessible::Focus);
            focus.setChild(caret);
            QAccessible::updateAccessibility(&focus);
        },
        Qt::QueuedConnection);
}

void ListBoxView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QListView::currentChanged(current, previous);
    if (current.isValid() && hasFocus()) caret_heard_ = true;
}

// Changes made through Qt itself, not through this class: an assistive
// tool's (a reader's toggle of an entry, its table's row selection). They
// are the user's, so they are noticed; where the user's input may not reach
// the list (a dialog under a box), the view is brought back to the bits.
void ListBoxView::OnViewSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    if (syncing_) return;
    if (takes_input_ && !takes_input_(*this)) {
        MarkViewStale(true);
        return;
    }
    bool changed = false;
    for (const QItemSelectionRange& range : deselected) {
        changed |= selection_.SetRange(static_cast<std::size_t>(range.top()), static_cast<std::size_t>(range.bottom()),
                                       false);
    }
    for (const QItemSelectionRange& range : selected) {
        changed |= selection_.SetRange(static_cast<std::size_t>(range.top()), static_cast<std::size_t>(range.bottom()),
                                       true);
    }
    if (changed) SendNotice(LBN_SELCHANGE);
}

void ListBoxView::OnViewCurrentChanged(const QModelIndex& current) {
    if (syncing_) return;
    if (takes_input_ && !takes_input_(*this)) {
        MarkViewStale(false);
        return;
    }
    selection_.caret = current.isValid() ? current.row() : Selection::none;
}

// Qt cannot carry an exception through its event loop; running out of
// memory in a handler is reported and the event dropped.
bool ListBoxView::event(QEvent* event) {
    try {
        SyncView();
        return QListView::event(event);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "list box: an event failed: %s\n", error.what());
        return true;
    }
}

// The whole text of an entry too long for its row, where the mouse rests;
// nothing over an entry that shows whole.
void ListBoxView::ShowEntryTip(const QHelpEvent& help) {
    const QModelIndex item = indexAt(help.pos());
    // Measured as drawn, on one line; shown as the name is.
    const QString text = item.isValid() ? model_->data(item, Qt::DisplayRole).toString() : QString();
    const QString name = item.isValid() ? model_->data(item, Qt::AccessibleTextRole).toString() : QString();
    const QRect row = visualRect(item);
    // The item delegate keeps this margin on both sides of an entry's text.
    const int margins = 2 * (QWidget::style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    const bool whole = text.isEmpty() || fontMetrics().horizontalAdvance(text) + margins <= row.width();
    // An empty tip hides the one shown at once.
    QToolTip::showText(help.globalPos(), whole ? QString() : name, viewport(), row);
}

bool ListBoxView::viewportEvent(QEvent* event) {
    try {
        SyncView();
        if (event->type() == QEvent::ToolTip) {
            ShowEntryTip(static_cast<const QHelpEvent&>(*event));
            return true;
        }
        return QListView::viewportEvent(event);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "list box: an event failed: %s\n", error.what());
        return true;
    }
}

bool ListBoxView::SendNotice(WORD code) {
    if ((style_ & LBS_NOTIFY) == 0) return true;
    return SendFocusNotice(code);
}

bool ListBoxView::SendFocusNotice(WORD code) {
    if (!notify_) return true;
    QPointer<ListBoxView> alive(this);
    try {
        notify_(code);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "list box: the handler of notice %u failed: %s\n", static_cast<unsigned>(code),
                     error.what());
    } catch (...) {
        std::fprintf(stderr, "list box: the handler of notice %u failed\n", static_cast<unsigned>(code));
    }
    return !alive.isNull();
}

}  // namespace list_box
