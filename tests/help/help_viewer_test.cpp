// WinHelpA as the program uses it: the help window for the main window's
// context, its reuse, its failures and HELP_QUIT.
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>

#include "tests/help/help_fixture.h"

namespace {

// Drives WinHelpA from outside and judges it by its return value and by the help windows then
// visible. The tests follow a window through its life: opened for a context, reused for the same
// owner, closed by the user or by HELP_QUIT, and not opened at all on failure. Owners are made-up
// handles numbered 1 to 3, because the fixture's TearDown quits just those; a test using a higher
// number would leave its window open for the next one.
constexpr DWORD_PTR main_window_context = 0x20066;

TEST_F(HelpTest, ContextOpensTheMainWindowTopic) {
    ASSERT_EQ(WinHelpA(FakeOwner(1), MORVANE_HELP_FILE, HELP_CONTEXT, main_window_context), TRUE);

    const std::vector<QWidget*> windows = VisibleHelpWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0]->windowTitle(), QStringLiteral("Morvane 2.1 の使い方"));
    QTextDocument* text = BrowserOf(windows[0])->document();
    // EXPECT inside the loop lets one run report every missing phrase by name.
    for (const char* phrase : {"[..]", "[-c-]", "ALL(A)", "CLEAR(L)", "終了(X)", "ﾍﾙﾌﾟ(H)", "ﾊﾞｰｼﾞｮﾝ情報(mv) (A)...",
                               "一覧で Ctrl+Enter", "一覧で Backspace", "一覧で 文字キー"})
        EXPECT_TRUE(text->toPlainText().contains(QString::fromUtf8(phrase))) << phrase;

    // The mnemonic letter is shown underlined, as on the button.
    QTextCursor found = text->find(QStringLiteral("Play(P)"));
    ASSERT_FALSE(found.isNull());
    QTextCursor letter(text);
    // In "Play(P)" the letter in brackets is at offset 5, so the selection runs from 5 to 6.
    // charFormat describes the character before the cursor's position, here that P.
    letter.setPosition(found.selectionStart() + 5);
    letter.setPosition(found.selectionStart() + 6, QTextCursor::KeepAnchor);
    EXPECT_EQ(letter.selectedText(), QStringLiteral("P"));
    EXPECT_TRUE(letter.charFormat().fontUnderline());
    // One past the start, charFormat describes the first P of Play, which must stay plain: the
    // underline belongs to the mnemonic alone.
    found.setPosition(found.selectionStart() + 1);
    EXPECT_FALSE(found.charFormat().fontUnderline());
}

TEST_F(HelpTest, SameOwnerReusesItsWindowAnotherOwnerGetsItsOwn) {
    ASSERT_EQ(WinHelpA(FakeOwner(1), MORVANE_HELP_FILE, HELP_CONTEXT, main_window_context), TRUE);
    // QPointer turns null if the window is deleted, so a replaced window fails the comparison
    // below instead of leaving a dangling pointer.
    const QPointer<QWidget> first = VisibleHelpWindows().at(0);
    // Minimised first, so that the second call has to restore the window and not merely find it.
    first->showMinimized();

    ASSERT_EQ(WinHelpA(FakeOwner(1), MORVANE_HELP_FILE, HELP_CONTEXT, main_window_context), TRUE);
    ASSERT_EQ(VisibleHelpWindows().size(), 1u);
    EXPECT_EQ(VisibleHelpWindows()[0], first.data());
    EXPECT_FALSE(first->isMinimized());

    ASSERT_EQ(WinHelpA(FakeOwner(2), MORVANE_HELP_FILE, HELP_CONTEXT, main_window_context), TRUE);
    EXPECT_EQ(VisibleHelpWindows().size(), 2u);
}

TEST_F(HelpTest, WindowClosedByTheUserIsOpenedAfresh) {
    ASSERT_EQ(WinHelpA(FakeOwner(1), MORVANE_HELP_FILE, HELP_CONTEXT, main_window_context), TRUE);
    VisibleHelpWindows().at(0)->close();
    ASSERT_TRUE(VisibleHelpWindows().empty());

    ASSERT_EQ(WinHelpA(FakeOwner(1), MORVANE_HELP_FILE, HELP_CONTEXT, main_window_context), TRUE);
    EXPECT_EQ(VisibleHelpWindows().size(), 1u);
}

// One way for HELP_CONTEXT to fail. The name "missing" in `file` is a marker: the path is built
// but nothing is written there.
struct FailureCase {
    const char* name;
    const char* file;  // null: the real help file
    QByteArray bytes;  // written to `file` unless `file` is "missing"
    DWORD_PTR context;
};

class HelpFailureTest : public HelpTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(HelpFailureTest, FailsAndOpensNothing) {
    const FailureCase& c = GetParam();
    std::string path = MORVANE_HELP_FILE;
    // "missing" has to be tested before the general branch, which would create the file.
    if (c.file != nullptr && std::string(c.file) == "missing") path = dir_.filePath("missing.HLP").toStdString();
    else if (c.file != nullptr) path = WriteFile(c.file, c.bytes);

    EXPECT_EQ(WinHelpA(FakeOwner(1), path.c_str(), HELP_CONTEXT, c.context), FALSE);
    EXPECT_TRUE(VisibleHelpWindows().empty());
}

// Byte arrays with NULs inside give their length, 16 and 25, since they would otherwise end at the
// first NUL. The garbage case declares topic 20066, the very context asked for, so only the bytes
// after it can cause the refusal.
INSTANTIATE_TEST_SUITE_P(
    Cases, HelpFailureTest,
    testing::Values(
        FailureCase{"unknown_context", nullptr, {}, 0x20067},
        FailureCase{"missing_file", "missing", {}, main_window_context},
        FailureCase{"empty_file", "empty.HLP", {}, main_window_context},
        FailureCase{"binary_file", "binary.HLP", QByteArray("\x3F\x5F\x03\x00\x00\x00\xFF\xFF\x89PNG\r\n\x1A\n", 16),
                    main_window_context},
        FailureCase{"plain_text_file", "text.HLP", "Morvane 2.1\n0x20066\n", main_window_context},
        FailureCase{"header_then_garbage", "garbage.HLP", QByteArray("HELP 1\n@topic 20066 T\n\xFF\x00\x01", 25),
                    main_window_context}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(HelpTest, QuitClosesOnlyThatOwnersWindow) {
    ASSERT_EQ(WinHelpA(FakeOwner(1), MORVANE_HELP_FILE, HELP_CONTEXT, main_window_context), TRUE);
    QWidget* const first = VisibleHelpWindows().at(0);
    ASSERT_EQ(WinHelpA(FakeOwner(2), MORVANE_HELP_FILE, HELP_CONTEXT, main_window_context), TRUE);
    std::vector<QWidget*> both = VisibleHelpWindows();
    ASSERT_EQ(both.size(), 2u);
    // Qt promises no order for top-level widgets, so the second window is found by ruling out the
    // first.
    QWidget* const second = both[0] == first ? both[1] : both[0];

    EXPECT_EQ(WinHelpA(FakeOwner(1), nullptr, HELP_QUIT, 0), TRUE);
    EXPECT_EQ(VisibleHelpWindows(), std::vector<QWidget*>{second});
    EXPECT_EQ(WinHelpA(FakeOwner(1), nullptr, HELP_QUIT, 0), TRUE);  // none open: still TRUE
    EXPECT_EQ(VisibleHelpWindows(), std::vector<QWidget*>{second});
    EXPECT_EQ(WinHelpA(FakeOwner(2), nullptr, HELP_QUIT, 0), TRUE);
    EXPECT_TRUE(VisibleHelpWindows().empty());
}

TEST_F(HelpTest, OtherCommandsFail) {
    // File and context are both valid here, which leaves the command as the only reason to fail.
    EXPECT_EQ(WinHelpA(FakeOwner(1), MORVANE_HELP_FILE, 0x0003, main_window_context), FALSE);
    EXPECT_EQ(WinHelpA(FakeOwner(1), MORVANE_HELP_FILE, 0, main_window_context), FALSE);
    EXPECT_TRUE(VisibleHelpWindows().empty());
}

}  // namespace
