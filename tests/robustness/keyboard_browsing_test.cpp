// Browsing by keyboard alone, in the real main window: a letter moves to an
// entry, Ctrl+Enter opens it as a double-click does, Backspace opens "[..]";
// down two levels, to the other drive and back, and none of it while a file
// plays.
#include "tests/robustness/window_fixture.h"

#include <QApplication>
#include <QTest>

#include <gmock/gmock.h>

#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "res/resource.h"

namespace robustness {
namespace {

class KeyboardBrowsing : public WindowTest {
protected:
    void SetUp() override {
        AddWave("c/m/a.wav", 4 * 44100);
        AddWave("c/m/n/o/deep.wav", 441);
        AddWave("d/z.wav", 441);
        Open("c/m");
        // Tab from Play, where the window starts, to the list.
        Press(Qt::Key_Tab);
        ASSERT_EQ(GetFocus(), window->Item(IDC_FILE_LIST));
    }

    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    void OpenCaretEntry() { Press(Qt::Key_Return, Qt::ControlModifier); }
    std::string CaretEntry() const {
        const int caret = static_cast<int>(SendMessageA(window->Item(IDC_FILE_LIST), LB_GETCURSEL, 0, 0));
        return caret >= 0 ? Entries()[static_cast<std::size_t>(caret)] : "";
    }
    // Down, round from the top, until the caret is on the entry.
    bool ArrowTo(const std::string& entry) {
        Press(Qt::Key_Home);
        for (std::size_t step = 0; step <= Entries().size(); ++step) {
            if (CaretEntry() == entry) return true;
            Press(Qt::Key_Down);
        }
        return false;
    }
};

TEST_F(KeyboardBrowsing, DownTwoLevelsToTheOtherDriveAndBack) {
    Press(Qt::Key_N);
    EXPECT_EQ(CaretEntry(), "[n]");
    OpenCaretEntry();
    EXPECT_EQ(DirectoryLabel(), tree.Path("c/m/n"));
    Press(Qt::Key_O);
    OpenCaretEntry();
    EXPECT_EQ(DirectoryLabel(), tree.Path("c/m/n/o"));
    EXPECT_EQ(Entries()[0], " deep.wav");

    ASSERT_TRUE(ArrowTo("[-d-]"));
    OpenCaretEntry();
    EXPECT_EQ(DirectoryLabel(), tree.Path("d"));
    EXPECT_EQ(Entries()[0], " z.wav");
    ASSERT_TRUE(ArrowTo("[-c-]"));
    OpenCaretEntry();
    EXPECT_EQ(DirectoryLabel(), tree.Path("c/m/n/o")) << "drive c keeps its directory";

    Press(Qt::Key_Backspace);
    EXPECT_EQ(DirectoryLabel(), tree.Path("c/m/n"));
    Press(Qt::Key_Backspace);
    EXPECT_EQ(DirectoryLabel(), tree.Path("c/m"));
    EXPECT_THAT(Selected(), testing::IsEmpty());
}

TEST_F(KeyboardBrowsing, NothingOfItActsWhileAFilePlays) {
    Press(Qt::Key_A);
    EXPECT_THAT(Selected(), testing::ElementsAre(IndexOf(" a.wav")));
    Press(Qt::Key_Return);  // the default button, Play
    ASSERT_EQ(Caption(), "Stop(&S)");

    Press(Qt::Key_Backspace);
    Press(Qt::Key_N);
    OpenCaretEntry();
    EXPECT_EQ(DirectoryLabel(), tree.Path("c/m"));
    EXPECT_EQ(Caption(), "Stop(&S)");
    EXPECT_EQ(PlayFileLabel(), "a.wav");
    EXPECT_EQ(dialog().m_nWaveCount, 1);
}

}  // namespace
}  // namespace robustness
