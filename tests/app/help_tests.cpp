// Help from the main window: the Help button and F1 open the help file at the
// window's topic, or show the framework's box when the file is missing.
#include <QApplication>
#include <QTest>
#include <QTextBrowser>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/window/window.h"
#include "tests/support/main_window.h"
#include "tests/support/ui_probe.h"

namespace {

using probe::MainWindow;
using probe::TempDir;
using probe::WidgetOf;

constexpr int kHelpId = 57670;

// The help viewer's window, if one is showing.
QWidget* HelpWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->findChild<QTextBrowser*>() != nullptr) return widget;
    }
    return nullptr;
}

TEST(Help, ButtonOpensTheHelpFileAtTheMainWindowsTopic) {
    TempDir dir;
    {
        MainWindow window(dir.path());
        probe::MessageBoxWatcher boxes;
        window.Click(kHelpId);
        ASSERT_TRUE(probe::PumpUntil([] { return HelpWindow() != nullptr; }));
        EXPECT_TRUE(boxes.Seen().empty());
        const QString text = HelpWindow()->findChild<QTextBrowser*>()->toPlainText();
        EXPECT_TRUE(text.contains("ALL")) << text.toStdString();
    }
    // Destroying the main window closes the help window it opened.
    EXPECT_TRUE(probe::PumpUntil([] { return HelpWindow() == nullptr; }));
}

TEST(Help, MissingHelpFileShowsTheFailureBoxAndTheWindowStaysUsable) {
    TempDir dir;
    MainWindow window(dir.path(), dir.path() / "bin" / "morvane");
    probe::MessageBoxWatcher boxes;
    QTest::keyClick(WidgetOf(window.hwnd()), Qt::Key_F1);
    ASSERT_TRUE(probe::PumpUntil([&] { return !boxes.Seen().empty(); }));
    EXPECT_EQ(boxes.Seen()[0].text, "ﾍﾙﾌﾟの起動に失敗しました。");
    EXPECT_EQ(boxes.Seen()[0].caption, "morvane");
    EXPECT_FALSE(boxes.Seen()[0].owner_enabled);
    ASSERT_TRUE(probe::PumpUntil([&] { return IsWindowEnabled(window.hwnd()); }));
    EXPECT_FALSE(window.Ended());
    EXPECT_EQ(HelpWindow(), nullptr);
}

TEST(Help, F1WithShiftCtrlOrAltDoesNothing) {
    TempDir dir;
    MainWindow window(dir.path(), dir.path() / "bin" / "morvane");
    probe::MessageBoxWatcher boxes;
    for (Qt::KeyboardModifier modifier : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
        QTest::keyClick(WidgetOf(window.hwnd()), Qt::Key_F1, modifier);
        probe::PumpFor(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(boxes.Seen().empty());
    EXPECT_EQ(HelpWindow(), nullptr);
}

}  // namespace
