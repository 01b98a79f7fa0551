// The About box: opened from the system menu's last entry, built from its
// template, modal over the main window, ended by OK, Enter, Esc or its close
// box; and the entry's absence when its string is empty.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "platform/window/menu.h"
#include "platform/window/window.h"
#include "res/resource.h"
#include "res/resources.h"
#include "tests/support/main_window.h"
#include "tests/support/ui_probe.h"
#include "tests/support/wave_bytes.h"

namespace {

using probe::MainWindow;
using probe::TempDir;
using probe::WidgetOf;

// Matches on visibility and window title among the top-level widgets, so nullptr also tells a test
// that the box has closed.
QWidget* AboutBox() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowTitle() == QString::fromUtf8("ﾊﾞｰｼﾞｮﾝ情報 Morvane")) return widget;
    }
    return nullptr;
}

// What one run of the box looked like from inside. The defaults for shown and owner_enabled are
// the opposite of what a modal box gives, so a box that never appears cannot pass those checks.
struct SeenAbout {
    bool shown = false;
    bool owner_enabled = true;
    std::vector<std::string> labels;
    bool has_icon = false;
    std::string button;
    QRect geometry;
};

// Chooses the system command while `close` ends the box from inside its
// modal loop; returns what was seen while it was up.
SeenAbout RunAbout(MainWindow& window, UINT command, const std::function<void(QWidget*)>& close) {
    SeenAbout seen;
    // SendMessageA below does not return until the box's modal loop has ended, so the box can only
    // be looked at from a timer which that loop itself fires.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* box = AboutBox();
        // The first tick that finds the box does all the work. A close callback may pump events
        // itself, as the queue and help tests do, which lets this timer fire again; without the
        // shown check it would run the callback a second time inside itself.
        if (box == nullptr || seen.shown) return;
        seen.shown = true;
        seen.owner_enabled = IsWindowEnabled(window.hwnd()) != FALSE;
        seen.geometry = box->frameGeometry();
        for (QLabel* label : box->findChildren<QLabel*>()) {
            // The icon is a label too, one with a pixmap; keeping it out of labels leaves only the
            // lines of text, in the order the test compares.
            if (!label->pixmap().isNull()) seen.has_icon = true;
            else seen.labels.push_back(label->text().toStdString());
        }
        if (auto* ok = box->findChild<QPushButton*>()) seen.button = ok->text().toStdString();
        // Comes last because the box may be gone once this returns; everything read from it is
        // copied into seen before.
        close(box);
    });
    // Has to run before the message is sent, since nothing after SendMessageA executes while the
    // box is up.
    poll.start(10);
    SendMessageA(window.hwnd(), WM_SYSCOMMAND, command, 0);
    return seen;
}

TEST(AboutBox, ShowsItsTemplateModalOverTheMainWindow) {
    TempDir dir;
    MainWindow window(dir.path());
    const SeenAbout seen = RunAbout(window, IDM_ABOUT, [](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
    ASSERT_TRUE(seen.shown);
    EXPECT_FALSE(seen.owner_enabled);
    EXPECT_TRUE(seen.has_icon);
    EXPECT_EQ(seen.labels, (std::vector<std::string>{"Morvane Version 2.1", "Copyright (C) 2026 Morvane developers"}));
    EXPECT_EQ(seen.button, "OK");
    // Centred over the main window.
    const QRect main = WidgetOf(window.hwnd())->frameGeometry();
    // Halving a size difference rounds to whole pixels, so the two centres may lie one pixel apart
    // on either axis.
    EXPECT_LE(std::abs(seen.geometry.center().x() - main.center().x()), 1);
    EXPECT_LE(std::abs(seen.geometry.center().y() - main.center().y()), 1);
    // Back to the main window, enabled, still running.
    EXPECT_EQ(AboutBox(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(window.hwnd()));
    EXPECT_FALSE(window.Ended());
}

// All the ways share one window, so each case after the first also shows that the box can be
// opened again after the previous ending.
TEST(AboutBox, EndsByOkEnterEscAndTheCloseBox) {
    struct Case {
        const char* name;
        std::function<void(QWidget*)> close;
    };
    const Case cases[] = {
        {"OK", [](QWidget* box) { QTest::mouseClick(box->findChild<QPushButton*>(), Qt::LeftButton); }},
        {"Enter", [](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); }},
        {"Esc", [](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); }},
        {"close box", [](QWidget* box) { box->close(); }},
    };
    TempDir dir;
    MainWindow window(dir.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(RunAbout(window, IDM_ABOUT, c.close).shown);
        EXPECT_EQ(AboutBox(), nullptr);
        EXPECT_FALSE(window.Ended());
    }
}

// Input read after the key that closes the box, as one batch with it: the
// box's loop hands it on before it returns, and by then it is the main
// window's, as on the platform. A click on ALL selects every file.
TEST(AboutBox, InputReadAfterTheKeyThatClosesItReachesTheMainWindow) {
    TempDir dir;
    dir.Write("a.wav", probe::WaveBytes(0.1));
    dir.Write("b.wav", probe::WaveBytes(0.1));
    MainWindow window(dir.path());
    const SeenAbout seen = RunAbout(window, IDM_ABOUT, [&](QWidget* box) {
        // Keys go to the widget holding the focus, as real typing would, and to the box itself
        // when none has it.
        QWidget* focus = box->focusWidget() != nullptr ? box->focusWidget() : box;
        QWidget* all = WidgetOf(GetDlgItem(window.hwnd(), IDC_ALL));
        const QPoint centre = all->rect().center();
        // Posted, not sent: the events wait in Qt's queue until this callback has returned, so the
        // key and the click behind it are delivered in order by the running loop. Qt owns and
        // deletes posted events, hence the bare new.
        QCoreApplication::postEvent(focus, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
        QCoreApplication::postEvent(focus, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // Qt reports the buttons still down after the event, so the press carries the left
            // button and the release carries none.
            const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QCoreApplication::postEvent(all, new QMouseEvent(type, QPointF(centre), QPointF(all->mapToGlobal(centre)),
                                                             Qt::LeftButton, held, Qt::NoModifier));
        }
    });
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(AboutBox(), nullptr);
    EXPECT_TRUE(probe::PumpUntil([&] { return window.Selected() == std::vector<int>{0, 1}; }))
        << "the click on ALL was lost";
    EXPECT_TRUE(IsWindowEnabled(window.hwnd()));
}

// Windows uses the low four bits of a WM_SYSCOMMAND value internally, so a handler masks them off:
// 0x0010 | 0x3 is 0x0013, and 0x0013 & 0xFFF0 is 0x0010 again.
TEST(AboutBox, TheSystemsOwnBitsOfTheCommandAreIgnored) {
    TempDir dir;
    MainWindow window(dir.path());
    EXPECT_TRUE(RunAbout(window, IDM_ABOUT | 0x3, [](QWidget* box) { box->close(); }).shown);
}

TEST(AboutBox, OtherSystemCommandsKeepTheirDefaultHandling) {
    TempDir dir;
    MainWindow window(dir.path());
    SendMessageA(window.hwnd(), WM_SYSCOMMAND, SC_MOVE, 0);
    EXPECT_EQ(AboutBox(), nullptr);
    EXPECT_FALSE(window.Ended());
    // SC_CLOSE is the counterpart to SC_MOVE: its default handling has ended the window by the
    // time SendMessageA returns, so no pumping is needed.
    SendMessageA(window.hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(window.Ended());
}

TEST(AboutBox, NoEntryIsAppendedWhenItsStringIsEmpty) {
    const ResourceSet& own = MorvaneResources();
    const StringResource empty[] = {{IDS_ABOUT_MENU, ""}};
    // Swaps only the strings and keeps the program's own dialogs and icons, so the window is still
    // built as usual. Both locals are declared before the window and therefore outlive it.
    const ResourceSet without{own.dialogs, empty, own.icons};
    TempDir dir;
    MainWindow window(dir.path(), probe::BuildDir() / "morvane", &without);
    HMENU menu = GetSystemMenu(window.hwnd(), FALSE);
    const int count = GetMenuItemCount(menu);
    ASSERT_GT(count, 0);
    EXPECT_NE(GetMenuItemID(menu, count - 1), IDM_ABOUT);
    // A separator has the identifier 0, so this catches one appended without its entry.
    for (int i = 0; i < count; ++i) EXPECT_NE(GetMenuItemID(menu, i), 0u) << "a separator at " << i;
}

TEST(AboutBox, AQueueKeepsAdvancingWhileItIsOpen) {
    TempDir dir;
    dir.Write("a.wav", probe::WaveBytes(0.3));
    dir.Write("b.wav", probe::WaveBytes(0.3));
    MainWindow window(dir.path());
    window.dialog().m_lstFiles.SetSel(0, TRUE);
    window.dialog().m_lstFiles.SetSel(1, TRUE);
    window.Click(IDC_PLAY);
    ASSERT_EQ(window.Text(IDC_PLAY_FILE), "a.wav");
    std::vector<int> selected_while_open;
    std::string label_while_open;
    const SeenAbout seen = RunAbout(window, IDM_ABOUT, [&](QWidget* box) {
        // The first file ends and the second starts behind the box.
        probe::PumpUntil([&] { return window.Text(IDC_PLAY_FILE) == "b.wav"; });
        // Read while the box is still up: only index 1 being left shows that the finished first
        // file was deselected behind the box, not after it closed.
        selected_while_open = window.Selected();
        label_while_open = window.Text(IDC_PLAY_FILE);
        box->close();
    });
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(label_while_open, "b.wav");
    EXPECT_EQ(selected_while_open, std::vector<int>{1});
    // When the second file ends the queue is empty, which brings back the Play caption, an empty
    // selection and a blank file label.
    EXPECT_TRUE(probe::PumpUntil([&] { return window.PlayCaption() == "Play(&P)"; }));
    EXPECT_TRUE(window.Selected().empty());
    EXPECT_EQ(window.Text(IDC_PLAY_FILE), "");
}

TEST(AboutBox, F1InItOpensTheHelpAtItsOwnTopic) {
    TempDir dir;
    MainWindow window(dir.path());
    QString shown;
    RunAbout(window, IDM_ABOUT, [&](QWidget* box) {
        QTest::keyClick(box, Qt::Key_F1);
        // The help viewer is recognised as a visible top-level window containing a text browser.
        // Its text is copied before the box is closed, and stays empty if no viewer appears in
        // time.
        probe::PumpUntil([&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* browser = widget->isVisible() ? widget->findChild<QTextBrowser*>() : nullptr;
                if (browser != nullptr) shown = browser->toPlainText();
            }
            return !shown.isEmpty();
        });
        box->close();
    });
    EXPECT_TRUE(shown.contains(QString::fromUtf8("ﾊﾞｰｼﾞｮﾝ情報 Morvane"))) << shown.toStdString();
}

}  // namespace
