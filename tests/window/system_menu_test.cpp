// The system menu each dialog keeps: its items, how it opens, and what a
// choice sends.
#include <QMenu>
#include <QTimer>

#include "platform/window/menu.h"
#include "tests/window/dialog_fixture.h"

namespace window_test {
namespace {

constexpr UINT kAbout = 0x10;
const char kAboutText[] = "ﾊﾞｰｼﾞｮﾝ情報(mv) (&A)...";
constexpr int kMenuWaitMs = 200;

std::string ItemText(HMENU menu, int position) {
    char text[128];
    GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    return text;
}

class SystemMenuTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        menu_ = GetSystemMenu(dialog_, FALSE);
        ASSERT_NE(menu_, nullptr);
        ASSERT_TRUE(AppendMenuA(menu_, MF_SEPARATOR, 0, nullptr));
        ASSERT_TRUE(AppendMenuA(menu_, MF_STRING, kAbout, kAboutText));
    }

    // Once the menu is up, notes its entries and clicks the one at position;
    // a position of -1 closes it unchosen.
    void ChooseWhenOpen(int position) {
        QTimer::singleShot(kMenuWaitMs, &alive_, [this, position] {
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (popup == nullptr) return;
            for (QAction* action : popup->actions()) shown_.push_back(action->isSeparator() ? "-" : action->text());
            highlighted_ = popup->activeAction() != nullptr ? popup->activeAction()->text() : QString();
            if (position < 0) popup->close();
            else QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(popup->actions()[position]).center());
        });
    }

    HMENU menu_ = nullptr;
    QStringList shown_;
    QString highlighted_;  // the entry highlighted as the menu came up
    QObject alive_;  // a timer left over does not outlive the test
};

TEST_F(SystemMenuTest, HoldsMoveAndCloseThenWhatTheProgramAppends) {
    ASSERT_EQ(GetMenuItemCount(menu_), 4);
    const UINT ids[] = {SC_MOVE, SC_CLOSE, 0, kAbout};
    const std::string texts[] = {"移動(&M)", "閉じる(&C)", "", kAboutText};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(GetMenuItemID(menu_, i), ids[i]);
        EXPECT_EQ(ItemText(menu_, i), texts[i]);
    }
    EXPECT_EQ(GetSystemMenu(dialog_, FALSE), menu_);
}

TEST_F(SystemMenuTest, ARightClickOutsideTheControlsOpensItAndCloseEndsTheDialog) {
    ChooseWhenOpen(1);
    const QWidget* window = WidgetOf(dialog_);
    recorder_.seen.clear();
    // Through the window, as the desktop delivers it, so that Qt makes a
    // context-menu request of the press.
    QTest::mouseClick(WidgetOf(dialog_)->windowHandle(), Qt::RightButton, {}, QPoint(4, window->height() - 4));
    QTest::qWait(kMenuWaitMs * 2);
    EXPECT_EQ(shown_, (QStringList{"移動(&M)", "閉じる(&C)", "-", QString::fromUtf8(kAboutText)}));
    EXPECT_EQ(highlighted_, QString());
    EXPECT_EQ(recorder_.seen, (std::vector<Seen>{{WM_SYSCOMMAND, static_cast<int>(SC_CLOSE), 0},
                                                 {WM_CLOSE, 0, 0},
                                                 {WM_COMMAND, IDCANCEL, BN_CLICKED}}));
}

TEST_F(SystemMenuTest, ARightClickOnAControlDoesNotOpenIt) {
    ChooseWhenOpen(-1);
    QTest::mouseClick(WidgetOf(dialog_)->windowHandle(), Qt::RightButton, {}, Item(kSecond)->geometry().center());
    QTest::qWait(kMenuWaitMs * 2);
    EXPECT_TRUE(shown_.isEmpty());
}

TEST_F(SystemMenuTest, AltSpaceOpensItAndAChoiceArrivesAsASystemCommand) {
    ChooseWhenOpen(3);
    recorder_.seen.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space, Qt::AltModifier);
    QTest::qWait(kMenuWaitMs * 2);
    EXPECT_EQ(shown_.size(), 4);
    EXPECT_EQ(recorder_.Of(WM_SYSCOMMAND), (std::vector<Seen>{{WM_SYSCOMMAND, static_cast<int>(SC_KEYMENU), 0},
                                                              {WM_SYSCOMMAND, static_cast<int>(kAbout), 0}}));
    EXPECT_TRUE(recorder_.Of(WM_COMMAND).empty());
}

// Opened from the keyboard, the menu comes up on its first entry, as the
// platform's does: a reader hears where it is, and Return chooses Move.
TEST_F(SystemMenuTest, FromTheKeyboardItOpensOnItsFirstEntry) {
    QTimer::singleShot(kMenuWaitMs, &alive_, [this] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (popup == nullptr) return;
        highlighted_ = popup->activeAction() != nullptr ? popup->activeAction()->text() : QString();
        QTest::keyClick(popup, Qt::Key_Return);
        // Return with nothing highlighted leaves the menu up.
        if (popup->isVisible()) popup->close();
    });
    recorder_.seen.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space, Qt::AltModifier);
    QTest::qWait(kMenuWaitMs * 2);
    EXPECT_EQ(highlighted_, QString("移動(&M)"));
    EXPECT_EQ(recorder_.Of(WM_SYSCOMMAND), (std::vector<Seen>{{WM_SYSCOMMAND, static_cast<int>(SC_KEYMENU), 0},
                                                              {WM_SYSCOMMAND, static_cast<int>(SC_MOVE), 0}}));
    // The move the choice began ends where it began.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
}

// A click read right after the choice, as one typed ahead of what the choice
// opens, comes after the choice's command, as the platform's menu sends it.
TEST_F(SystemMenuTest, AChoiceIsSentBeforeTheInputReadAfterIt) {
    QTimer::singleShot(kMenuWaitMs, &alive_, [this] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (popup == nullptr) return;
        QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(popup->actions()[3]).center());
        QTest::mouseClick(Item(kSecond), Qt::LeftButton);
    });
    recorder_.seen.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space, Qt::AltModifier);
    QTest::qWait(kMenuWaitMs * 2);
    std::vector<Seen> order;
    for (const Seen& each : recorder_.seen) {
        if (each.message == WM_COMMAND || (each.message == WM_SYSCOMMAND && each.id == static_cast<int>(kAbout))) {
            order.push_back(each);
        }
    }
    EXPECT_EQ(order,
              (std::vector<Seen>{{WM_SYSCOMMAND, static_cast<int>(kAbout), 0}, {WM_COMMAND, kSecond, BN_CLICKED}}));
}

TEST_F(SystemMenuTest, RevertingGivesBackMoveAndClose) {
    EXPECT_EQ(GetSystemMenu(dialog_, TRUE), nullptr);
    EXPECT_EQ(GetMenuItemCount(GetSystemMenu(dialog_, FALSE)), 2);
}

}  // namespace
}  // namespace window_test
