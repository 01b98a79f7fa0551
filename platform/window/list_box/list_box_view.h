// The list box widget: a QListView over the entry list, with the selection
// kept in its own bit vector (Selection) and pushed to Qt's selection model
// in one step before the next event is handled, so that painting and the
// accessible items ("list item" objects with a selected state) follow it.
// Qt's selection model is never the truth: it recomputes its whole selection
// on each change, which would make 100,000 LB_SETSEL quadratic.
//
// The user's gestures are handled here, not by QAbstractItemView, so that
// they behave as the platform's list box does (list_box_gestures.cpp).
// Window thread only. Nothing here throws but std::bad_alloc.
#pragma once

#include <string>
#include <vector>

#include <QListView>
#include <QTimer>

#include "platform/window/list_box/entry_list.h"
#include "platform/window/list_box/list_box.h"
#include "platform/window/list_box/selection.h"

class QHelpEvent;

namespace list_box {

class EntryModel;

class ListBoxView : public QListView {
    Q_OBJECT

public:
    ListBoxView(QWidget* parent, DWORD style, Notify notify, InputGate takes_input = {});
    ~ListBoxView() override;

    bool extended_selection() const;
    DWORD style() const { return style_; }

    // Adds an entry; returns the index it takes.
    std::size_t AddEntry(std::string_view text);
    void ResetContent();
    // Merges pending entries into the list; every read by index needs it.
    void Settle();
    std::size_t count() const { return entries_.size(); }
    // Settled reads and changes; call Settle first.
    std::string_view text(std::size_t index) const { return entries_.text(index); }
    Selection& selection() { return selection_; }
    // After a change of the selection that is not the user's: no notice.
    void SelectionChangedByProgram();
    void SetCaret(int index, bool partly_visible_is_enough);
    int TopIndex();

    void keyboardSearch(const QString& search) override;

protected:
    // Both bring the view in step first, and keep exceptions inside.
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void ApplyStyle();
    void MarkViewStale(bool selection_changed);
    void SyncView();
    // Tells assistive tools which entries the last push to the view selected
    // or deselected; before is the view's selection ahead of it.
    void AnnounceSelection(const QItemSelection& before);
    // Rows first..end-1 whose state in shown differs from the list's, up to
    // limit + 1 of them.
    std::vector<int> ChangedRows(const Selection& shown, std::size_t first, std::size_t end,
                                 std::size_t limit) const;
    // Tells assistive tools that the caret's entry has the focus, once the
    // list's own focus has been told, unless the caret moved since.
    void AnnounceCaretAfterFocusIn();
    void OnViewSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void OnViewCurrentChanged(const QModelIndex& current);
    void ShowEntryTip(const QHelpEvent& help);

    // Gestures (list_box_gestures.cpp).
    int RowAt(const QPoint& position) const;
    int PressedRow(const QMouseEvent& event, bool* second_press = nullptr, bool* elsewhere = nullptr);
    int RowForDrag(const QPoint& position) const;
    int RowsPerPage() const;
    bool Click(int row, bool shift, bool ctrl);
    void DragTo(int row);
    void StopDrag();
    bool MoveCaret(int target, bool shift, bool ctrl);
    bool Space(bool shift, bool ctrl);
    int TypedTarget(const QString& typed) const;
    int ParentEntry() const;
    void OpenEntry(int row);
    void ScrollToCaret();
    // Brings the view in step and sends LBN_SELCHANGE if changed, or with
    // notice_anyway in any case; false if the control was destroyed by the
    // notice's handler.
    bool FinishGesture(bool changed, bool notice_anyway = false);
    bool FlushPendingNotice();
    // LBN_* to the dialog where the list's style asks for notices; focus
    // notices whatever the style.
    bool SendNotice(WORD code);
    bool SendFocusNotice(WORD code);

    DWORD style_;
    Notify notify_;
    InputGate takes_input_;
    EntryList entries_;
    Selection selection_;
    EntryModel* model_ = nullptr;

    bool selection_stale_ = false;
    // Emptied since the view was last in step with the entries.
    bool refilled_ = false;
    bool caret_stale_ = false;
    bool sync_posted_ = false;
    bool syncing_ = false;

    bool dragging_ = false;
    // While a drag is held above or below the entries, the list goes on
    // scrolling towards the mouse.
    QTimer drag_scroll_;
    QPoint drag_position_;
    bool drag_sets_range_only_ = true;
    bool drag_state_ = true;
    bool press_since_release_ = false;
    // The first press of what may become a double-click: its entry, where on
    // the screen and when, and where the list was scrolled to once the press
    // was handled. No entry once a second press has taken it.
    struct Press {
        int row = Selection::none;
        QPoint at;
        quint64 time_ms = 0;
        int scrolled_to = 0;
    };
    Press last_press_;
    // The entry the latest press was on, none for the space below the entries,
    // and whether it came where a second press would, but on another entry
    // than the first press, the list having scrolled in between.
    int pressed_row_ = Selection::none;
    bool pressed_elsewhere_ = false;
    bool notice_pending_ = false;
    // The caret's entry was told to have the focus after the list took it.
    bool caret_heard_ = false;
};

}  // namespace list_box
