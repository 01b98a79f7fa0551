// The main window as a user first sees it: built from its template, centred,
// the focus on Play, its icon, its keys, and the ways it ends.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/window/menu.h"
#include "platform/window/window.h"
#include "res/resource.h"
#include "tests/support/main_window.h"
#include "tests/support/ui_probe.h"

namespace {

using probe::MainWindow;
using probe::TempDir;
using probe::WidgetOf;

constexpr int kHelpId = 57670;

struct ControlCase {
    int id;
    const char* text;
};

TEST(MainWindow, ShowsTheTemplatesControlsAndCaption) {
    TempDir dir;
    MainWindow window(dir.path());
    EXPECT_EQ(probe::VisibleText(window.hwnd()), "Morvane 2.1");
    const ControlCase controls[] = {
        {IDC_PLAY, "Play(&P)"}, {IDC_ALL, "ALL(&A)"},    {IDC_CLEAR, "CLEAR(&L)"},
        {IDCANCEL, "終了(&X)"}, {kHelpId, "ﾍﾙﾌﾟ(&H)"}, {IDC_PLAY_FILE, ""},
    };
    for (const ControlCase& c : controls) {
        SCOPED_TRACE(c.id);
        HWND item = window.Item(c.id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(window.Text(c.id), c.text);
        EXPECT_TRUE(WidgetOf(item)->isVisible());
    }
    // The window holds its icon for the title bar and the taskbar.
    EXPECT_FALSE(WidgetOf(window.hwnd())->windowIcon().isNull());
}

TEST(MainWindow, IsCentredInTheWorkAreaWithTheFocusOnPlay) {
    TempDir dir;
    MainWindow window(dir.path());
    RECT area, rect;
    ASSERT_TRUE(GetWorkArea(&area));
    ASSERT_TRUE(GetWindowRect(window.hwnd(), &rect));
    const LONG left_margin = rect.left - area.left;
    const LONG right_margin = area.right - rect.right;
    const LONG top_margin = rect.top - area.top;
    const LONG bottom_margin = area.bottom - rect.bottom;
    EXPECT_LE(std::abs(left_margin - right_margin), 1);
    EXPECT_LE(std::abs(top_margin - bottom_margin), 1);
    EXPECT_EQ(GetFocus(), window.Item(IDC_PLAY));
}

TEST(MainWindow, TabVisitsTheControlsInTemplateOrder) {
    TempDir dir;
    MainWindow window(dir.path());
    const int order[] = {IDC_FILE_LIST, IDC_ALL, IDC_CLEAR, IDCANCEL, kHelpId, IDC_PLAY};
    for (int id : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(GetFocus(), window.Item(id)) << "expected control " << id;
    }
}

struct EndingCase {
    const char* name;
    std::function<void(MainWindow&)> act;
};

TEST(MainWindow, ExitEscAndTheCloseBoxEndTheRun) {
    const EndingCase cases[] = {
        {"Exit button", [](MainWindow& w) { w.Click(IDCANCEL); }},
        {"Esc key", [](MainWindow& w) { QTest::keyClick(WidgetOf(w.hwnd()), Qt::Key_Escape); }},
        {"close box", [](MainWindow& w) { WidgetOf(w.hwnd())->close(); }},
        {"system menu Close", [](MainWindow& w) { SendMessageA(w.hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (const EndingCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        MainWindow window(dir.path());
        c.act(window);
        EXPECT_TRUE(probe::PumpUntil([&] { return window.Ended(); }, std::chrono::milliseconds(2000)));
        EXPECT_EQ(window.dialog().Result(), IDCANCEL);
    }
}

TEST(MainWindow, SystemMenuEndsWithTheAboutEntry) {
    TempDir dir;
    MainWindow window(dir.path());
    HMENU menu = GetSystemMenu(window.hwnd(), FALSE);
    const int count = GetMenuItemCount(menu);
    ASSERT_GE(count, 2);
    EXPECT_EQ(GetMenuItemID(menu, count - 2), 0u);  // the separator
    EXPECT_EQ(GetMenuItemID(menu, count - 1), IDM_ABOUT);
    char text[128] = {};
    GetMenuStringA(menu, static_cast<UINT>(count - 1), text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "ﾊﾞｰｼﾞｮﾝ情報(mv) (&A)...");
}

// The two labels are one line high: a name's underscores and descenders
// must show inside their frames, not be cut off at the bottom.
TEST(MainWindow, LabelTextsShowWholeInsideTheirFrames) {
    TempDir dir;
    MainWindow window(dir.path());
    for (int id : {IDC_PLAY_FILE, IDC_DIRECTORY}) {
        SCOPED_TRACE(id);
        SetWindowTextA(window.Item(id), "____");
        QWidget* label = WidgetOf(window.Item(id));
        const QImage picture = label->grab().toImage();
        int ink = 0;
        for (int y = 1; y < picture.height() - 1; ++y)
            for (int x = 2; x < picture.width() - 2; ++x) ink += qGray(picture.pixel(x, y)) < 80 ? 1 : 0;
        EXPECT_GT(ink, 10);
    }
}

// A name too long for its field keeps its end, which is what tells it apart
// (the directory's own name, the file's name and extension), on one line;
// an "&" is part of the name. The whole text stays the window text, the
// tooltip and what a screen reader reads.
TEST(MainWindow, TheLabelsShowANameAsItIsKeepingItsEndWhenTooLong) {
    struct Case {
        int id;
        const char* text;
        const char* shown_ends_with;
        bool elided;
    };
    const std::string long_name(120, 'n');
    const std::string long_file = long_name + "_Movement_4.wav";
    const Case cases[] = {
        {IDC_DIRECTORY, "/tmp/x/Music_Archive_2024/Classical_Recordings_Collection/Beethoven_Symphony_No9",
         "/Beethoven_Symphony_No9", true},
        {IDC_PLAY_FILE, long_file.c_str(), "_Movement_4.wav", true},
        {IDC_PLAY_FILE, "&Play.wav", "&Play.wav", false},
        {IDC_DIRECTORY, "/tmp/a&&b", "/tmp/a&&b", false},
    };
    TempDir dir;
    MainWindow window(dir.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetWindowTextA(window.Item(c.id), c.text);
        auto* label = qobject_cast<QLabel*>(WidgetOf(window.Item(c.id)));
        ASSERT_NE(label, nullptr);
        const QString shown = label->text();
        EXPECT_TRUE(shown.endsWith(QString::fromUtf8(c.shown_ends_with))) << shown.toStdString();
        EXPECT_EQ(shown.startsWith(u'…'), c.elided) << shown.toStdString();
        if (!c.elided) EXPECT_EQ(shown.toStdString(), c.text);
        EXPECT_FALSE(shown.contains(u'\n'));
        EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->contentsRect().width());
        EXPECT_EQ(window.Text(c.id), c.text);
        EXPECT_EQ(label->toolTip().toStdString(), c.text);
        EXPECT_EQ(label->accessibleName().toStdString(), c.text);
    }
}

}  // namespace
