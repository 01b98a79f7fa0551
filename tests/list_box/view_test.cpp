// What the user and assistive tools see of the list: the view's selection,
// focus rectangle, accessible items, frame and scroll bar follow the list's
// own state.
#include <utility>

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <QImage>
#include <QScrollBar>
#include <gtest/gtest.h>

#include "list_fixture.h"

namespace list_box_test {
namespace {

QAbstractItemView* View(const ListFixture& list) { return static_cast<QAbstractItemView*>(list.list); }

std::vector<int> ViewSelectedRows(const ListFixture& list) {
    std::vector<int> rows;
    for (const QModelIndex& index : View(list)->selectionModel()->selectedIndexes()) rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

TEST(ListBoxView, TheViewFollowsLbSetSelBeforeTheNextPaint) {
    ListFixture list;
    list.AddAll({" a", " b", " c", " d", " e", "[f]"});
    for (int i : {0, 1, 2, 4}) list.Send(LB_SETSEL, TRUE, i);
    list.Send(LB_SETSEL, FALSE, 1);
    ListFixture::ProcessEvents();
    EXPECT_EQ(ViewSelectedRows(list), (std::vector<int>{0, 2, 4}));
    list.Send(LB_SETSEL, FALSE, -1);
    ListFixture::ProcessEvents();
    EXPECT_TRUE(ViewSelectedRows(list).empty());
}

// Two names of the longest kind that differ only near their end look
// different in the list, and resting the mouse on one shows it whole.
TEST(ListBoxView, LongEntriesKeepTheirEndsAndShowWholeInATooltip) {
    ListFixture list;
    const std::string stem(240, 'm');
    const std::string first = " " + stem + "_take1.wav";
    const std::string second = " " + stem + "_take2.wav";
    list.AddAll({first, second, " short.wav"});
    ListFixture::ProcessEvents();
    const QImage image = list.viewport()->grab().toImage();
    auto row_picture = [&](int row) {
        const QRect rect = View(list)->visualRect(View(list)->model()->index(row, 0));
        return image.copy(QRect(rect.topLeft() * image.devicePixelRatio(), rect.size() * image.devicePixelRatio()));
    };
    EXPECT_NE(row_picture(0), row_picture(1)) << "the two names are cut to the same picture";

    auto rest_over = [&](int row) {
        QHelpEvent help(QEvent::ToolTip, list.RowCentre(row), list.viewport()->mapToGlobal(list.RowCentre(row)));
        QApplication::sendEvent(list.viewport(), &help);
    };
    rest_over(1);
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text().toStdString(), second);
    rest_over(2);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); })) << "a name that shows whole has no tooltip";
}

// A file name may hold a line break: its entry still takes one row of one
// line, the break shown as the replacement character, and the rows of the
// other entries keep their height. Assistive tools read the name as it is.
TEST(ListBoxView, AnEntryWithALineBreakShowsOnOneLine) {
    ListFixture plain;
    plain.AddAll({" abc.wav", " b.wav"});
    ListFixture::ProcessEvents();
    const int row_height = View(plain)->sizeHintForRow(0);
    for (const char* line_break : {"\n", "\r", "\v", "\f", "\xC2\x85", "\xE2\x80\xA8", "\xE2\x80\xA9"}) {
        SCOPED_TRACE(testing::PrintToString(line_break));
        ListFixture list;
        const std::string name = std::string(" abc") + line_break + "def.wav";
        list.AddAll({name, " b.wav"});
        ListFixture::ProcessEvents();
        const QModelIndex entry = View(list)->model()->index(0, 0);
        EXPECT_EQ(entry.data(Qt::DisplayRole).toString(), QString::fromUtf8(" abc\xEF\xBF\xBD" "def.wav"));
        EXPECT_EQ(View(list)->sizeHintForRow(0), row_height);
        EXPECT_EQ(View(list)->visualRect(View(list)->model()->index(1, 0)).top(), row_height);
        QAccessibleInterface* item = QAccessible::queryAccessibleInterface(list.list)->child(0);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(QAccessible::Name), QString::fromUtf8(name.c_str()));
    }
}

TEST(ListBoxView, SelectedEntriesArePaintedHighlighted) {
    ListFixture list;
    list.AddAll({" a", " b", " c"});
    list.Send(LB_SETSEL, TRUE, 1);
    ListFixture::ProcessEvents();
    const QImage image = list.viewport()->grab().toImage();
    const QColor highlight = View(list)->palette().color(QPalette::Active, QPalette::Highlight);
    const QColor inactive = View(list)->palette().color(QPalette::Inactive, QPalette::Highlight);
    auto highlighted = [&](int row) {
        const QPoint at(list.viewport()->width() - 4, list.RowCentre(row).y());
        const QColor c = image.pixelColor(at * image.devicePixelRatio());
        return c == highlight || c == inactive;
    };
    EXPECT_FALSE(highlighted(0));
    EXPECT_TRUE(highlighted(1));
    EXPECT_FALSE(highlighted(2));
}

TEST(ListBoxView, TheFocusRectangleIsOnTheCaret) {
    ListFixture list;
    list.AddAll({" a", " b", " c", " d"});
    list.Click(1);
    list.Key(Qt::Key_Down, Qt::ControlModifier);
    list.Key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(View(list)->currentIndex().row(), 3);
    EXPECT_EQ(ViewSelectedRows(list), (std::vector<int>{1}));
}

TEST(ListBoxView, AccessibleItemsAreNamedByTheirTextAndCarryTheSelection) {
    ListFixture list;
    list.AddAll({" \x83\x65\x83\x58\x83\x67.wav", " b.wav", "[..]"});
    list.Send(LB_SETSEL, TRUE, 1);
    ListFixture::ProcessEvents();
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(list.list);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->role(), QAccessible::List);
    ASSERT_EQ(table->childCount(), 3);
    std::vector<QString> names;
    std::vector<bool> selected;
    for (int i = 0; i < table->childCount(); ++i) {
        QAccessibleInterface* item = table->child(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->role(), QAccessible::ListItem);
        names.push_back(item->text(QAccessible::Name));
        selected.push_back(item->state().selected);
    }
    EXPECT_EQ(names, (std::vector<QString>{" b.wav", QString::fromUtf8(" テスト.wav"), "[..]"}));
    EXPECT_EQ(selected, (std::vector<bool>{false, true, false}));
}

// A reader asks of a cell by row and column, also of rows a new listing
// has taken away; Qt's bridge uses the cell it gets without a check for
// some questions (is it selected, its extents), and a missing one ended
// the program. A cell out of range answers: not selected, at no place.
TEST(ListBoxView, ACellAskedForOutsideTheListAnswersThatItIsNone) {
    ListFixture list;
    list.AddAll({" a", " b", " c"});
    list.Send(LB_SETSEL, TRUE, 1);
    ListFixture::ProcessEvents();
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(list.list);
    ASSERT_NE(view, nullptr);
    QAccessibleTableInterface* table = view->tableInterface();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), 3);
    QAccessibleInterface* inside = table->cellAt(1, 0);
    ASSERT_NE(inside, nullptr);
    ASSERT_NE(inside->tableCellInterface(), nullptr);
    EXPECT_EQ(inside->text(QAccessible::Name), " b");
    EXPECT_TRUE(inside->tableCellInterface()->isSelected());
    EXPECT_EQ(inside->tableCellInterface()->rowIndex(), 1);
    for (const auto& [row, column] : {std::pair{3, 0}, {-1, 0}, {0, 1}, {0, -1}, {1 << 30, 0}}) {
        SCOPED_TRACE(testing::Message() << "row " << row << ", column " << column);
        QAccessibleInterface* cell = table->cellAt(row, column);
        ASSERT_NE(cell, nullptr);
        ASSERT_NE(cell->tableCellInterface(), nullptr);
        EXPECT_FALSE(cell->tableCellInterface()->isSelected());
        EXPECT_EQ(cell->tableCellInterface()->rowIndex(), -1);
        EXPECT_EQ(cell->tableCellInterface()->rowExtent(), 0);
        EXPECT_EQ(view->indexOfChild(cell), -1);
    }
}

// A list of the main window's style lets several entries be selected
// (Shift, Ctrl): the reader says so; a single-selection list does not. Qt's
// table still answers for the entries, their selection and the focus.
TEST(ListBoxView, AnExtendedSelectionListReadsAsMultiSelectable) {
    struct Row {
        const char* name;
        DWORD style;
        bool multi;
    };
    const Row rows[] = {{"extended", main_list_style, true},
                        {"single", main_list_style & ~static_cast<DWORD>(LBS_EXTENDEDSEL), false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ListFixture list(row.style);
        list.AddAll({" a", " b", " c"});
        list.Click(2);
        ListFixture::ProcessEvents();
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(list.list);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->state().multiSelectable, row.multi);
        EXPECT_EQ(table->state().extSelectable, row.multi);
        EXPECT_EQ(table->role(), QAccessible::List);
        ASSERT_EQ(table->childCount(), 3);
        QAccessibleInterface* third = table->child(2);
        ASSERT_NE(third, nullptr);
        EXPECT_EQ(third->text(QAccessible::Name), " c");
        EXPECT_TRUE(third->state().selected);
        EXPECT_EQ(third->parent(), table);
        EXPECT_EQ(table->indexOfChild(third), 2);
        ASSERT_NE(table->tableInterface(), nullptr);
        EXPECT_EQ(table->tableInterface()->rowCount(), 3);
        EXPECT_EQ(table->tableInterface()->selectedRows(), QList<int>{2});
        EXPECT_EQ(table->tableInterface()->selectedCells(), QList<QAccessibleInterface*>{third});
        EXPECT_EQ(table->focusChild(), third);
        EXPECT_EQ(table->parent(), QAccessible::queryAccessibleInterface(list.parent.get()));
    }
}

// A select action from an assistive tool goes through Qt's selection model;
// it is the user's own change, so the list takes it and sends its notice.
TEST(ListBoxView, ASelectionMadeThroughQtIsTakenAndNoticed) {
    ListFixture list;
    list.AddAll({" a", " b", " c"});
    View(list)->selectionModel()->select(View(list)->model()->index(2, 0), QItemSelectionModel::Select);
    EXPECT_EQ(list.Selected(), (std::vector<int>{2}));
    EXPECT_EQ(list.notices.selchange, 1);
}

TEST(ListBoxView, DisableNoScrollShowsTheBarDisabledUntilNeeded) {
    ListFixture list;
    QScrollBar* bar = View(list)->verticalScrollBar();
    list.AddAll({" a"});
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(bar->isEnabled());
    std::vector<std::string> many;
    for (int i = 0; i < 100; ++i) many.push_back(" " + std::to_string(i));
    list.AddAll(many);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(bar->isEnabled());
    list.Send(LB_RESETCONTENT);
    ListFixture::ProcessEvents();
    EXPECT_FALSE(bar->isEnabled());
}

TEST(ListBoxView, BorderStyleGivesAFrame) {
    ListFixture with_border;
    ListFixture without(main_list_style & ~WS_BORDER);
    EXPECT_NE(static_cast<QFrame*>(with_border.list)->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(static_cast<QFrame*>(without.list)->frameShape(), QFrame::NoFrame);
}

TEST(ListBoxView, CaretScrollsIntoView) {
    ListFixture list;
    std::vector<std::string> many;
    for (int i = 100; i < 300; ++i) many.push_back(" " + std::to_string(i));
    list.AddAll(many);
    list.Click(0);
    list.Key(Qt::Key_End);
    ListFixture::ProcessEvents();
    EXPECT_GT(list.Send(LB_GETTOPINDEX), 150);
    EXPECT_TRUE(list.viewport()->rect().contains(list.RowCentre(199)));
}

// A directory entered from far down a long list shows from its first entry,
// whatever its length.
TEST(ListBoxView, AListFilledAgainShowsFromItsTop) {
    for (int new_count : {300, 3000}) {
        ListFixture list;
        std::vector<std::string> many;
        for (int i = 10000; i < 12000; ++i) many.push_back(" " + std::to_string(i));
        list.AddAll(many);
        list.Click(0);
        list.Key(Qt::Key_End);
        ListFixture::ProcessEvents();
        ASSERT_GT(list.Send(LB_GETTOPINDEX), 1900);
        list.Send(LB_RESETCONTENT);
        std::vector<std::string> next{"[..]"};
        for (int i = 0; i < new_count; ++i) next.push_back(" " + std::to_string(100000 + i));
        list.AddAll(next);
        ListFixture::ProcessEvents();
        EXPECT_EQ(list.Send(LB_GETTOPINDEX), 0) << new_count << " entries";
        EXPECT_TRUE(list.viewport()->rect().contains(list.RowCentre(0))) << new_count << " entries";
    }
}

}  // namespace
}  // namespace list_box_test
