// The dialog keys: Enter, Space, Esc, mnemonics with and without Alt, F1,
// and the close box, as the commands the procedure receives.
#include <QLabel>

#include "tests/window/dialog_fixture.h"

namespace window_test {
namespace {

struct KeyCase {
    const char* name;
    int focus;  // control id
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::vector<Seen> expected;
};

class DialogKeys : public DialogTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(DialogKeys, SendTheCommandOfTheButtonTheyPress) {
    const KeyCase& row = GetParam();
    SetFocus(GetDlgItem(dialog_, row.focus));
    ASSERT_EQ(GetDlgCtrlID(GetFocus()), row.focus);
    recorder_.seen.clear();
    // Each key is handled as it comes, the mnemonics too: nothing is left for later.
    QTest::keyClick(QApplication::focusWidget(), row.key, row.modifiers);
    EXPECT_EQ(recorder_.Of(WM_COMMAND), row.expected);
}

const std::vector<Seen> kOk{{WM_COMMAND, IDOK, BN_CLICKED}};
const std::vector<Seen> kCancel{{WM_COMMAND, IDCANCEL, BN_CLICKED}};
const std::vector<Seen> kSecondClicked{{WM_COMMAND, kSecond, BN_CLICKED}};

INSTANTIATE_TEST_SUITE_P(
    Keys, DialogKeys,
    testing::Values(KeyCase{"EnterPressesTheDefaultButton", IDOK, Qt::Key_Return, {}, kOk},
                    KeyCase{"EnterPressesTheFocusedPushButtonInstead", kSecond, Qt::Key_Return, {}, kSecondClicked},
                    KeyCase{"KeypadEnterToo", kSecond, Qt::Key_Enter, Qt::KeypadModifier, kSecondClicked},
                    KeyCase{"SpacePressesTheFocusedButton", kSecond, Qt::Key_Space, {}, kSecondClicked},
                    KeyCase{"EscIsCancel", kSecond, Qt::Key_Escape, {}, kCancel},
                    KeyCase{"AltMnemonic", IDOK, Qt::Key_S, Qt::AltModifier, kSecondClicked},
                    KeyCase{"AltShiftMnemonic", IDOK, Qt::Key_S, Qt::AltModifier | Qt::ShiftModifier, kSecondClicked},
                    KeyCase{"AltWithALetterNoCaptionMarksDoesNothing", IDOK, Qt::Key_Q, Qt::AltModifier, {}},
                    KeyCase{"PlainLetterMnemonic", IDOK, Qt::Key_S, {}, kSecondClicked},
                    KeyCase{"MnemonicOfAJapaneseCaption", IDOK, Qt::Key_X, Qt::AltModifier, kCancel},
                    KeyCase{"EnterInTheListPressesTheDefaultButton", kList, Qt::Key_Return, {}, kOk},
                    KeyCase{"EscInTheListIsCancel", kList, Qt::Key_Escape, {}, kCancel},
                    // The list hears that it loses the focus to the button, before its click.
                    KeyCase{"AltMnemonicFromTheList", kList, Qt::Key_S, Qt::AltModifier,
                            {{WM_COMMAND, kList, LBN_KILLFOCUS}, {WM_COMMAND, kSecond, BN_CLICKED}}},
                    // The list takes letters for itself.
                    KeyCase{"PlainLetterInTheListIsNoMnemonic", kList, Qt::Key_S, {}, {}}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// Esc and the close request click the IDCANCEL button, as the platform's
// dialog manager does: its handle comes with the command, and a disabled
// button takes neither.
TEST_F(DialogTest, EscAndCloseSendCancelWithTheCancelButtonsHandle) {
    std::vector<LPARAM> from;
    recorder_.on_message = [&](HWND, UINT message, WPARAM wparam, LPARAM lparam) {
        if (message == WM_COMMAND && LOWORD(wparam) == IDCANCEL) from.push_back(lparam);
        return false;
    };
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    SendMessageA(dialog_, WM_CLOSE, 0, 0);
    const LPARAM cancel = reinterpret_cast<LPARAM>(GetDlgItem(dialog_, IDCANCEL));
    EXPECT_EQ(from, (std::vector<LPARAM>{cancel, cancel}));
    EnableWindow(GetDlgItem(dialog_, IDCANCEL), FALSE);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    SendMessageA(dialog_, WM_CLOSE, 0, 0);
    EXPECT_EQ(from.size(), 2u) << "a disabled Cancel button takes neither";
}

TEST_F(DialogTest, AButtonClickCarriesTheButtonHandle) {
    LPARAM from = 0;
    recorder_.on_message = [&](HWND, UINT message, WPARAM, LPARAM lparam) {
        if (message == WM_COMMAND) from = lparam;
        return false;
    };
    QTest::mouseClick(Item(kSecond), Qt::LeftButton);
    EXPECT_EQ(reinterpret_cast<HWND>(from), GetDlgItem(dialog_, kSecond));
}

TEST_F(DialogTest, AStaticMnemonicFocusesTheControlAfterIt) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), kSecond);
    EXPECT_TRUE(recorder_.Of(WM_COMMAND).empty());
}

TEST_F(DialogTest, F1AsksTheWindowForHelpWhateverModifiersAreHeld) {
    const Qt::KeyboardModifiers held[] = {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier};
    std::vector<SHORT> shift_state;
    recorder_.on_message = [&](HWND, UINT message, WPARAM, LPARAM) {
        if (message == WM_HELP) shift_state.push_back(GetKeyState(VK_SHIFT));
        return false;
    };
    for (Qt::KeyboardModifiers modifiers : held) QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1, modifiers);
    EXPECT_EQ(recorder_.Of(WM_HELP).size(), 4u);
    // The procedure reads the modifiers of the key being handled.
    EXPECT_EQ(shift_state, (std::vector<SHORT>{0, static_cast<SHORT>(0x8000), 0, 0}));
}

TEST_F(DialogTest, TheCloseBoxAsksTheProgramWhichEndsTheRunWithCancel) {
    recorder_.seen.clear();
    QWidget* window = WidgetOf(dialog_);
    window->close();
    // The close event itself is refused: only the program ends a dialog.
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(recorder_.seen, (std::vector<Seen>{{WM_SYSCOMMAND, static_cast<int>(SC_CLOSE), 0},
                                                 {WM_CLOSE, 0, 0},
                                                 {WM_COMMAND, IDCANCEL, BN_CLICKED}}));
}

TEST_F(DialogTest, ADisabledDialogTakesNoKeysButKeepsItsLook) {
    ASSERT_FALSE(EnableWindow(dialog_, FALSE));
    EXPECT_FALSE(IsWindowEnabled(dialog_));
    EXPECT_TRUE(Item(IDOK)->isEnabled());
    recorder_.seen.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    WidgetOf(dialog_)->close();
    EXPECT_TRUE(recorder_.seen.empty());
    EXPECT_TRUE(EnableWindow(dialog_, TRUE));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(recorder_.Of(WM_COMMAND), kOk);
}

// A click on a dialog that a box has disabled moves nothing: the focus stays
// where it was, so that Enter presses the same button once the box is gone.
// The clicks come through the window, as the display's do.
TEST_F(DialogTest, ADisabledDialogTakesNoClicksAndKeepsItsFocus) {
    SetFocus(GetDlgItem(dialog_, kList));
    ASSERT_EQ(GetDlgCtrlID(GetFocus()), kList);
    QWindow* window = WidgetOf(dialog_)->windowHandle();
    const auto centre_of = [this](int id) { return Item(id)->mapTo(WidgetOf(dialog_), Item(id)->rect().center()); };
    ASSERT_FALSE(EnableWindow(dialog_, FALSE));
    recorder_.seen.clear();
    QTest::mouseClick(window, Qt::LeftButton, {}, centre_of(kSecond));
    QTest::mouseDClick(window, Qt::LeftButton, {}, centre_of(IDCANCEL));
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), kList);
    EXPECT_TRUE(recorder_.Of(WM_COMMAND).empty());
    EnableWindow(dialog_, TRUE);
    QTest::mouseClick(window, Qt::LeftButton, {}, centre_of(kSecond));
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), kSecond);
    EXPECT_EQ(recorder_.Of(WM_COMMAND).back(), (Seen{WM_COMMAND, kSecond, BN_CLICKED}));
}

// Move from the system menu: the arrow keys move the window, Enter leaves
// it there, Esc puts it back where it was.
TEST_F(DialogTest, MoveByKeysEndsWithEnterOrGoesBackWithEsc) {
    QWidget* window = WidgetOf(dialog_);
    const QPoint start = window->geometry().topLeft();
    SendMessageA(dialog_, WM_SYSCOMMAND, SC_MOVE, 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    const QPoint moved = window->geometry().topLeft();
    EXPECT_EQ(moved - start, QPoint(8, 8));
    // The keys went to the move, not to the dialog's buttons.
    EXPECT_TRUE(recorder_.Of(WM_COMMAND).empty());

    SendMessageA(dialog_, WM_SYSCOMMAND, SC_MOVE, 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(window->geometry().topLeft(), moved);
    EXPECT_TRUE(recorder_.Of(WM_COMMAND).empty());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(recorder_.Of(WM_COMMAND).size(), 1u);
}

}  // namespace
}  // namespace window_test
