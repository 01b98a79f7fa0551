// The user's gestures, each with the selection, the caret and the notices it
// leaves, on a list of ten file entries " 0" to " 9".
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <QAbstractItemView>
#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "list_fixture.h"

namespace list_box_test {
namespace {

using Indices = std::vector<int>;
constexpr auto shift = Qt::ShiftModifier;
constexpr auto ctrl = Qt::ControlModifier;

struct GestureCase {
    const char* name;
    std::function<void(const ListFixture&)> act;
    Indices selected;
    int caret;
    int selchange;
};

std::vector<std::string> TenEntries() {
    std::vector<std::string> texts;
    for (int i = 9; i >= 0; --i) texts.push_back(" " + std::to_string(i));
    return texts;
}

// The height of a list whose fourth row of TenEntries shows in half.
int ThreeAndAHalfRowsHigh() {
    ListFixture measure;
    measure.AddAll(TenEntries());
    const int row_height = measure.RowCentre(1).y() - measure.RowCentre(0).y();
    const int frame = measure.list->height() - measure.viewport()->height();
    return frame + 3 * row_height + row_height / 2;
}

// A left-button event at `at` in the viewport, at time_ms, as a real
// double-click's events are spaced.
void SendAt(const ListFixture& list, QEvent::Type type, QPoint at, quint64 time_ms) {
    QMouseEvent event(type, QPointF(at), list.viewport()->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    event.setTimestamp(time_ms);
    QApplication::sendEvent(list.viewport(), &event);
}

void Drag(const ListFixture& list, int from, int to) {
    QTest::mousePress(list.viewport(), Qt::LeftButton, Qt::NoModifier, list.RowCentre(from));
    QMouseEvent move(QEvent::MouseMove, QPointF(list.RowCentre(to)), list.viewport()->mapToGlobal(QPointF(list.RowCentre(to))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &move);
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, Qt::NoModifier, list.RowCentre(to));
}

const GestureCase gesture_cases[] = {
    {"Click", [](auto& l) { l.Click(3); }, {3}, 3, 1},
    {"ClickOnTheOneSelectedChangesNothing", [](auto& l) { l.Click(3); l.Click(3); }, {3}, 3, 1},
    {"ClickReplaces", [](auto& l) { l.Click(3); l.Click(6); }, {6}, 6, 2},
    {"ShiftClickDown", [](auto& l) { l.Click(2); l.Click(5, shift); }, {2, 3, 4, 5}, 5, 2},
    {"ShiftClickUp", [](auto& l) { l.Click(5); l.Click(2, shift); }, {2, 3, 4, 5}, 2, 2},
    {"ShiftClickKeepsTheAnchor", [](auto& l) { l.Click(2); l.Click(4, shift); l.Click(1, shift); }, {1, 2}, 1, 3},
    {"CtrlClickToggles", [](auto& l) { l.Click(1); l.Click(3, ctrl); l.Click(1, ctrl); }, {3}, 1, 3},
    {"ShiftClickFromACtrlClick", [](auto& l) { l.Click(1); l.Click(4, ctrl); l.Click(6, shift); }, {4, 5, 6}, 6, 3},
    {"CtrlShiftClickAddsARange",
     [](auto& l) { l.Click(1); l.Click(4, ctrl); l.Click(6, ctrl | shift); }, {1, 4, 5, 6}, 6, 3},
    {"Drag", [](auto& l) { Drag(l, 1, 4); }, {1, 2, 3, 4}, 4, 1},
    {"Down", [](auto& l) { l.Click(2); l.Key(Qt::Key_Down); }, {3}, 3, 2},
    // An arrow key is noticed even where it changes nothing, as the platform documents.
    {"UpAtTheTopChangesNothing", [](auto& l) { l.Click(0); l.Key(Qt::Key_Up); }, {0}, 0, 2},
    {"RightAndLeftAsDownAndUp", [](auto& l) { l.Click(2); l.Key(Qt::Key_Right); l.Key(Qt::Key_Right); l.Key(Qt::Key_Left); }, {3}, 3, 4},
    {"ShiftDown", [](auto& l) { l.Click(2); l.Key(Qt::Key_Down, shift); l.Key(Qt::Key_Down, shift); }, {2, 3, 4}, 4, 3},
    {"ShiftUpPastTheAnchor",
     [](auto& l) { l.Click(5); l.Key(Qt::Key_Down, shift); l.Key(Qt::Key_Up, shift); l.Key(Qt::Key_Up, shift); },
     {4, 5}, 4, 4},
    {"CtrlDownMovesOnlyTheCaret", [](auto& l) { l.Click(2); l.Key(Qt::Key_Down, ctrl); l.Key(Qt::Key_Down, ctrl); }, {2}, 4, 3},
    {"CtrlSpaceTogglesTheCaretsEntry",
     [](auto& l) { l.Click(2); l.Key(Qt::Key_Down, ctrl); l.Key(Qt::Key_Down, ctrl); l.Key(Qt::Key_Space, ctrl); },
     {2, 4}, 4, 4},
    {"CtrlSpaceTwiceUndoes",
     [](auto& l) { l.Click(2); l.Key(Qt::Key_Space, ctrl); l.Key(Qt::Key_Space, ctrl); }, {2}, 2, 3},
    {"SpaceSelectsTheCaretsEntryAlone", [](auto& l) { l.Click(2); l.Key(Qt::Key_Down, ctrl); l.Key(Qt::Key_Space); }, {3}, 3, 3},
    {"ShiftDownFromTheNewAnchorAfterCtrlSpace",
     [](auto& l) { l.Click(1); l.Key(Qt::Key_Down, ctrl); l.Key(Qt::Key_Down, ctrl); l.Key(Qt::Key_Space, ctrl);
                   l.Key(Qt::Key_Down, shift); },
     {3, 4}, 4, 5},
    {"End", [](auto& l) { l.Click(5); l.Key(Qt::Key_End); }, {9}, 9, 2},
    {"ShiftHome", [](auto& l) { l.Click(5); l.Key(Qt::Key_End); l.Key(Qt::Key_Home, shift); }, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 0, 3},
    {"KeysOnAListWithoutCaretStartAtTheTop", [](auto& l) { l.Key(Qt::Key_Down); }, {0}, 0, 1},
};

class Gestures : public ::testing::TestWithParam<GestureCase> {};

TEST_P(Gestures, LeaveSelectionCaretAndNotices) {
    const GestureCase& gesture = GetParam();
    ListFixture list;
    list.AddAll(TenEntries());
    gesture.act(list);
    EXPECT_EQ(list.Selected(), gesture.selected);
    EXPECT_EQ(list.Caret(), gesture.caret);
    EXPECT_EQ(list.notices.selchange, gesture.selchange);
    EXPECT_EQ(list.notices.dblclk, 0);
}

INSTANTIATE_TEST_SUITE_P(ListBox, Gestures, ::testing::ValuesIn(gesture_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ListBoxGestures, PageKeysMoveByAPageAndShiftExtends) {
    ListFixture list;
    std::vector<std::string> texts;
    for (int i = 10; i < 60; ++i) texts.push_back(" " + std::to_string(i));
    list.AddAll(texts);
    list.Click(0);
    list.Key(Qt::Key_PageDown);
    const int page_down = list.Caret();
    EXPECT_GE(page_down, 2);
    EXPECT_EQ(list.Selected(), (Indices{page_down}));
    list.Key(Qt::Key_PageDown, shift);
    const int second = list.Caret();
    EXPECT_EQ(second, 2 * page_down);
    EXPECT_EQ(list.Selected().size(), static_cast<std::size_t>(page_down + 1));
    EXPECT_EQ(list.Selected().front(), page_down);
    list.Key(Qt::Key_PageUp);
    EXPECT_EQ(list.Selected(), (Indices{page_down}));
    EXPECT_GT(list.Send(LB_GETTOPINDEX), -1);
    EXPECT_EQ(list.notices.selchange, 4);
}

TEST(ListBoxGestures, ADragHeldBelowTheListGoesOnScrollingAndSelecting) {
    ListFixture list;
    std::vector<std::string> texts;
    for (int i = 10; i < 90; ++i) texts.push_back(" " + std::to_string(i));
    list.AddAll(texts);
    QTest::mousePress(list.viewport(), Qt::LeftButton, Qt::NoModifier, list.RowCentre(0));
    const QPoint below(20, list.viewport()->height() + 10);
    QMouseEvent move(QEvent::MouseMove, QPointF(below), list.viewport()->mapToGlobal(QPointF(below)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &move);
    const int after_move = list.Caret();
    QTest::qWait(400);
    const int after_wait = list.Caret();
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, Qt::NoModifier, below);
    EXPECT_GT(after_wait, after_move + 2) << "the held drag kept scrolling";
    const Indices selected = list.Selected();
    ASSERT_EQ(selected.size(), static_cast<std::size_t>(after_wait + 1));
    EXPECT_EQ(selected.back(), after_wait);
    EXPECT_GT(list.Send(LB_GETTOPINDEX), 0);
    EXPECT_EQ(list.notices.selchange, 1) << "one gesture, one notice";
    QTest::qWait(120);
    EXPECT_EQ(list.Caret(), after_wait) << "the release ended the scrolling";
}

TEST(ListBoxGestures, DoubleClickSelectsThenSendsDblClk) {
    ListFixture list;
    list.AddAll(TenEntries());
    list.DoubleClick(3);
    EXPECT_EQ(list.Selected(), (Indices{3}));
    EXPECT_EQ(list.Caret(), 3);
    EXPECT_EQ(list.notices.order, (std::vector<WORD>{LBN_SELCHANGE, LBN_DBLCLK}));
}

// Some platforms deliver the second press of a double-click as a press and
// then the double-click: it must act once, so a Ctrl double-click toggles
// twice in all, not three times.
TEST(ListBoxGestures, DoubleClickAfterItsOwnSecondPressActsOnce) {
    ListFixture list;
    list.AddAll(TenEntries());
    const QPoint at = list.RowCentre(4);
    QTest::mousePress(list.viewport(), Qt::LeftButton, ctrl, at);
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, ctrl, at);
    QTest::mousePress(list.viewport(), Qt::LeftButton, ctrl, at);
    QMouseEvent double_click(QEvent::MouseButtonDblClick, QPointF(at), list.viewport()->mapToGlobal(QPointF(at)),
                             Qt::LeftButton, Qt::LeftButton, ctrl);
    QApplication::sendEvent(list.viewport(), &double_click);
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, ctrl, at);
    EXPECT_TRUE(list.Selected().empty());
    EXPECT_EQ(list.Caret(), 4);
    EXPECT_EQ(list.notices.order, (std::vector<WORD>{LBN_SELCHANGE, LBN_SELCHANGE, LBN_DBLCLK}));
}

// The bottom entry is cut in half by the list's edge. The first press
// scrolls it into view, so the second press lands on the entry below it:
// the double-click must still be the half-shown entry's, as a user means it.
// Both ways a platform delivers the second press are tried, with the times
// a real double-click has.
TEST(ListBoxGestures, ADoubleClickOnAHalfShownEntryActsOnThatEntry) {
    const int height = ThreeAndAHalfRowsHigh();
    for (const bool press_before_double_click : {true, false}) {
        SCOPED_TRACE(press_before_double_click ? "press, then double-click" : "double-click alone");
        ListFixture list(main_list_style, 200, height);
        list.AddAll(TenEntries());
        ListFixture::ProcessEvents();
        const int row_height = list.RowCentre(1).y() - list.RowCentre(0).y();
        const QPoint at(20, 3 * row_height + row_height / 4);
        ASSERT_EQ(static_cast<QAbstractItemView*>(list.list)->indexAt(at).row(), 3);
        int caret_at_double_click = -1;
        list.on_notice = [&](WORD code) {
            if (code == LBN_DBLCLK) caret_at_double_click = list.Caret();
        };
        auto send = [&](QEvent::Type type, quint64 time_ms) { SendAt(list, type, at, time_ms); };
        send(QEvent::MouseButtonPress, 1000);
        send(QEvent::MouseButtonRelease, 1060);
        if (press_before_double_click) send(QEvent::MouseButtonPress, 1180);
        send(QEvent::MouseButtonDblClick, 1180);
        send(QEvent::MouseButtonRelease, 1240);
        EXPECT_EQ(caret_at_double_click, 3);
        EXPECT_EQ(list.Selected(), (Indices{3}));
        EXPECT_EQ(list.notices.order, (std::vector<WORD>{LBN_SELCHANGE, LBN_DBLCLK}));
    }
}

// Between the two presses the list scrolls by a key or the wheel: the second
// press is on the entry now under the pointer and is a click on it, not a
// double-click on the entry the first press was on, which is out of sight
// (a folder the user had scrolled away from opened, and the list jumped back
// to it). Both ways a platform delivers the second press, in a real
// double-click's time.
TEST(ListBoxGestures, ASecondPressAfterTheListScrolledIsAClickOnTheEntryUnderIt) {
    const int height = ThreeAndAHalfRowsHigh();
    struct Case {
        const char* name;
        std::function<void(const ListFixture&)> scroll;
        int selchanges;  // with the click before and the one after
    };
    const Case cases[] = {
        {"End", [](const ListFixture& list) { list.Key(Qt::Key_End); }, 3},
        {"the wheel",
         [](const ListFixture& list) {
             const QPointF at(20, 10);
             QWheelEvent wheel(at, list.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                               Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(list.viewport(), &wheel);
         },
         2},
    };
    for (const Case& c : cases) {
        for (const bool press_before_double_click : {true, false}) {
            SCOPED_TRACE(std::string(c.name) +
                         (press_before_double_click ? ", press, then double-click" : ", double-click alone"));
            ListFixture list(main_list_style, 200, height);
            list.AddAll(TenEntries());
            ListFixture::ProcessEvents();
            const QPoint at = list.RowCentre(1);
            auto send = [&](QEvent::Type type, quint64 time_ms) { SendAt(list, type, at, time_ms); };
            send(QEvent::MouseButtonPress, 1000);
            send(QEvent::MouseButtonRelease, 1060);
            c.scroll(list);
            ListFixture::ProcessEvents();
            const int under = static_cast<QAbstractItemView*>(list.list)->indexAt(at).row();
            ASSERT_GT(under, 1) << "the list scrolled";
            if (press_before_double_click) send(QEvent::MouseButtonPress, 1180);
            send(QEvent::MouseButtonDblClick, 1180);
            send(QEvent::MouseButtonRelease, 1240);
            EXPECT_EQ(list.Selected(), (Indices{under}));
            EXPECT_EQ(list.Caret(), under);
            EXPECT_EQ(list.notices.order, std::vector<WORD>(c.selchanges, LBN_SELCHANGE));
        }
    }
}

// Qt under X may call a press a double-click when the pointer went from the
// first press to another entry and the wheel was turned there in quick
// succession. Far from the first press it is a click on the entry under it:
// it had opened the first entry, a folder the user had left. Within Qt's own
// double-click distance of the first press it is still the double-click.
TEST(ListBoxGestures, ADoubleClickCountsOnlyNearTheFirstPress) {
    const int distance = QGuiApplication::styleHints()->mouseDoubleClickDistance();
    struct Case {
        const char* name;
        int row;  // where the double-click comes, after a click on row 1
        QPoint off;
        Indices selected;
        std::vector<WORD> notices;
    };
    const Case cases[] = {
        {"three entries further down", 4, {}, {4}, {LBN_SELCHANGE, LBN_SELCHANGE}},
        {"moved the double-click distance both ways", 1, {distance, distance}, {1}, {LBN_SELCHANGE, LBN_DBLCLK}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListFixture list;
        list.AddAll(TenEntries());
        list.Click(1);
        const QPoint at = list.RowCentre(c.row) + c.off;
        QMouseEvent double_click(QEvent::MouseButtonDblClick, QPointF(at), list.viewport()->mapToGlobal(QPointF(at)),
                                 Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &double_click);
        QTest::mouseRelease(list.viewport(), Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_EQ(list.Selected(), c.selected);
        EXPECT_EQ(list.Caret(), c.selected.front());
        EXPECT_EQ(list.notices.order, c.notices);
    }
}

TEST(ListBoxGestures, DoubleClickOnTheEmptySpaceBelowTheEntriesSendsNothing) {
    ListFixture list(main_list_style, 200, 300);
    list.AddAll({" a", " b"});
    const QPoint below(20, list.viewport()->height() - 5);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, below);
    QMouseEvent double_click(QEvent::MouseButtonDblClick, QPointF(below), list.viewport()->mapToGlobal(QPointF(below)),
                             Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &double_click);
    EXPECT_TRUE(list.notices.order.empty());
    EXPECT_TRUE(list.Selected().empty());
}

// The keys that let a keyboard browse: a letter moves to the next entry
// that begins with it (after a file's space or a directory's "["), Ctrl+Enter
// opens the caret's entry, Backspace the parent directory.
std::vector<std::string> BrowsingEntries() {
    return {" apple.wav", " Banana.wav", " avocado.wav", "[..]", "[Art]", "[bin]", "[-c-]"};
}

void Type(const ListFixture& list, const QString& text) {
    QTest::keyClick(list.list, text[0].toLatin1(), text[0].isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
}

TEST(ListBoxGestures, ALetterSelectsTheNextEntryBeginningWithIt) {
    struct Step {
        const char* typed;
        const char* selected;
    };
    // Sorted: " apple.wav", " avocado.wav", " Banana.wav", "[-c-]", "[..]", "[Art]", "[bin]" or as
    // the locale has it; each step is checked by text, not by index.
    const Step steps[] = {{"a", " apple.wav"}, {"a", " avocado.wav"}, {"A", "[Art]"}, {"a", " apple.wav"},
                          {"b", " Banana.wav"}, {"b", "[bin]"},      {"b", " Banana.wav"}};
    ListFixture list;
    list.AddAll(BrowsingEntries());
    const std::vector<std::string> texts = list.Texts();
    int notices = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.typed) + " -> " + step.selected);
        Type(list, QString::fromLatin1(step.typed));
        ASSERT_EQ(list.Selected().size(), 1u);
        EXPECT_EQ(texts[static_cast<std::size_t>(list.Selected()[0])], step.selected);
        EXPECT_EQ(list.Caret(), list.Selected()[0]);
        EXPECT_EQ(list.notices.selchange, ++notices);
    }
    Type(list, "z");
    EXPECT_EQ(list.notices.order.size(), static_cast<std::size_t>(notices)) << "no entry begins with z";
}

TEST(ListBoxGestures, CtrlEnterOpensTheCaretsEntryAndBackspaceTheParent) {
    ListFixture list;
    list.AddAll(BrowsingEntries());
    const std::vector<std::string> texts = list.Texts();
    auto index_of = [&](const std::string& text) {
        return static_cast<int>(std::find(texts.begin(), texts.end(), text) - texts.begin());
    };
    std::vector<int> opened;
    list.on_notice = [&](WORD code) {
        if (code == LBN_DBLCLK) opened.push_back(list.Caret());
    };
    list.Click(index_of(" apple.wav"));
    list.Key(Qt::Key_Return, ctrl);
    list.Key(Qt::Key_Enter, ctrl | Qt::KeypadModifier);
    list.Key(Qt::Key_Backspace);
    EXPECT_EQ(opened, (std::vector<int>{index_of(" apple.wav"), index_of(" apple.wav"), index_of("[..]")}));
    EXPECT_EQ(list.Selected(), (Indices{index_of(" apple.wav")})) << "neither key changes the selection";
    EXPECT_EQ(list.notices.selchange, 1);
    for (int key : list.parent->keys) EXPECT_EQ(key, Qt::Key_Control) << "only the modifier is left to the dialog";

    ListFixture root;
    root.AddAll({" a.wav", "[sub]"});
    root.Key(Qt::Key_Backspace);
    EXPECT_TRUE(root.notices.order.empty()) << "a list without [..] has no parent to open";
}

TEST(ListBoxGestures, KeysTheListDoesNotUseGoToTheDialog) {
    ListFixture list;
    list.AddAll(TenEntries());
    list.Click(2);
    for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Tab}) list.Key(key);
    list.Key(Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(list.parent->keys, (std::vector<int>{Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Tab,
                                                   Qt::Key_Alt, Qt::Key_A}));
    EXPECT_EQ(list.Selected(), (Indices{2}));
    EXPECT_EQ(list.notices.selchange, 1);
}

// The main window answers each notice by deselecting the directory entries,
// from within the notice: that must hold, and send no further notice.
TEST(ListBoxGestures, TheNoticesHandlerMayChangeTheSelection) {
    ListFixture list;
    list.AddAll({" a", " b", "[..]", "[sub]"});
    list.on_notice = [&list](WORD code) {
        if (code != LBN_SELCHANGE) return;
        std::vector<int> selected(1024);
        const auto count = list.Send(LB_GETSELITEMS, 1024, reinterpret_cast<LPARAM>(selected.data()));
        for (LRESULT i = 0; i < count; ++i) {
            const int index = selected[static_cast<std::size_t>(i)];
            char text[MAX_PATH];
            list.Send(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
            if (text[0] == '[') list.Send(LB_SETSEL, FALSE, index);
        }
    };
    list.Click(0);
    list.Click(3, shift);
    EXPECT_EQ(list.Selected(), (Indices{0, 1}));
    // Each range gesture takes the directory entries in again, and its
    // one notice lets the handler drop them again.
    list.Key(Qt::Key_Down, shift);
    list.Key(Qt::Key_Up, shift);
    EXPECT_EQ(list.Selected(), (Indices{0, 1}));
    EXPECT_EQ(list.Caret(), 2);
    EXPECT_EQ(list.notices.selchange, 4);
}

TEST(ListBoxGestures, SingleSelectionListAnswersEveryGestureAsThePlainOne) {
    ListFixture list(main_list_style & ~LBS_EXTENDEDSEL);
    list.AddAll(TenEntries());
    list.Click(2);
    list.Click(5, shift);
    list.Click(7, ctrl);
    EXPECT_EQ(list.Send(LB_GETCURSEL), 7);
    EXPECT_EQ(list.Send(LB_GETSEL, 7), 1);
    EXPECT_EQ(list.Send(LB_GETSEL, 2), 0);
    EXPECT_EQ(list.Send(LB_SETSEL, TRUE, 1), LB_ERR);
    EXPECT_EQ(list.notices.selchange, 3);
}

}  // namespace
}  // namespace list_box_test
