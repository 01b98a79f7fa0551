// Dialogs as the template describes them: font, client size, where each
// control sits, what it shows, and the kind of window it is.
#include <stdlib.h>

#include <QAccessible>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include "tests/window/dialog_fixture.h"

namespace window_test {
namespace {

// VL PGothic at 9 points (12 px at 96 dpi): the 52 letters are 366 px wide,
// 7 px each rounded, and the font is 12 px high. So a dialog unit is
// 7/4 px across and 12/8 px down.
constexpr int kBaseX = 7;
constexpr int kBaseY = 12;
constexpr int PxX(int dlu) { return dlu * kBaseX / 4; }
constexpr int PxY(int dlu) { return dlu * kBaseY / 8; }

using WindowTest = DialogTest;

// What a label paints: with a buddy, Qt draws its "&" marks as mnemonics
// ("&&" as one "&", a lone "&" not at all); without one, the text as it is.
QString Drawn(const QLabel& label) {
    if (label.buddy() == nullptr) return label.text();
    QString drawn;
    const QString text = label.text();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && ++i == text.size()) break;
        drawn += text[i];
    }
    return drawn;
}

TEST_F(WindowTest, UsesTheJapaneseGothicThatStandsInForTheTemplateFont) {
    EXPECT_EQ(QFontInfo(WidgetOf(dialog_)->font()).family(), "VL PGothic");
    EXPECT_EQ(QFontInfo(Item(IDOK)->font()).family(), "VL PGothic");
}

TEST_F(WindowTest, ClientSizeAndControlRectanglesComeFromTheTemplate) {
    RECT client;
    ASSERT_TRUE(GetClientRect(dialog_, &client));
    EXPECT_EQ(client.right, PxX(210));
    EXPECT_EQ(client.bottom, PxY(80));
    for (const ControlTemplate& control : kControls) {
        SCOPED_TRACE(control.id);
        EXPECT_EQ(Item(control.id)->geometry(),
                  QRect(PxX(control.x), PxY(control.y), PxX(control.cx), PxY(control.cy)));
    }
}

TEST_F(WindowTest, ShowsTheCaptionAndTheTexts) {
    EXPECT_EQ(WidgetOf(dialog_)->windowTitle(), "テスト");
    EXPECT_EQ(static_cast<QPushButton*>(Item(IDCANCEL))->text(), "終了(&X)");
    struct Row {
        int id;
        const char* shown;
    };
    // Without SS_NOPREFIX "&&" shows one "&" and a lone "&" marks a letter;
    // with it, the text is shown as it stands.
    const Row rows[] = {{kNoPrefix, "A&&B &C"}, {kPrefix, "A&B C"}, {kSunken, "ﾍﾙﾌﾟ"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(Drawn(*static_cast<QLabel*>(Item(row.id))), QString::fromUtf8(row.shown));
    }
}

// A one-line field that keeps a name's end shows a name with a line break
// or a U+009C in it on its one line, its end included; the tooltip holds it
// as it is.
TEST_F(WindowTest, AOneLineFieldShowsTheEndOfANameWithControlCharacters) {
    constexpr int kPath = 40;
    constexpr ControlTemplate controls[] = {
        {kPath, ControlClass::Static, "", kChild | SS_LEFT | SS_SUNKEN | SS_NOPREFIX | SS_PATHELLIPSIS, 5, 5, 150, 10},
    };
    DialogTemplate dialog = TestTemplate();
    dialog.controls = controls;
    Open(dialog);
    const char* const names[] = {"first\nsecond_end.wav", "a\r\nb_end.wav", "abc\xC2\x9C" "def_end.wav",
                                 "x\xE2\x80\xA8y_end.wav", "x\xE2\x80\xA9y_end.wav"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(SetWindowTextA(GetDlgItem(dialog_, kPath), name));
        auto* label = static_cast<QLabel*>(Item(kPath));
        EXPECT_TRUE(label->text().endsWith(u"_end.wav")) << label->text().toStdString();
        const QFontMetrics metrics(label->font());
        EXPECT_LT(metrics.boundingRect(QRect(0, 0, 10000, 1000), Qt::AlignLeft, label->text()).height(),
                  2 * metrics.lineSpacing());
        EXPECT_EQ(label->toolTip().toStdString(), name);
    }
}

TEST_F(WindowTest, SunkenStaticsHaveASunkenFrame) {
    EXPECT_EQ(static_cast<QLabel*>(Item(kSunken))->frameShadow(), QFrame::Sunken);
    EXPECT_EQ(static_cast<QLabel*>(Item(kPrefix))->frameShape(), QFrame::NoFrame);
}

TEST_F(WindowTest, WindowTextsAreKeptByteForByte) {
    const char bytes[] = "\x83\x65\x83\x58\x83\x67.wav";  // CP932, not UTF-8
    ASSERT_TRUE(SetWindowTextA(GetDlgItem(dialog_, kSunken), bytes));
    char back[64];
    EXPECT_EQ(GetWindowTextA(GetDlgItem(dialog_, kSunken), back, sizeof back), 10);
    EXPECT_STREQ(back, bytes);
    EXPECT_EQ(GetWindowTextA(GetDlgItem(dialog_, kSunken), back, 4), 3);
    EXPECT_STREQ(back, "\x83\x65\x83");
}

TEST_F(WindowTest, AnUnownedDialogIsAFixedSizeApplicationWindowWithOnlyACloseBox) {
    const Qt::WindowFlags flags = WidgetOf(dialog_)->windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Window);
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(WidgetOf(dialog_)->minimumSize(), WidgetOf(dialog_)->maximumSize());
}

TEST_F(WindowTest, AnOwnedDialogIsADialogOverItsOwner) {
    Recorder owned_recorder;
    HWND owned = owned_recorder.Create(TestTemplate(), dialog_);
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(GetParent(owned), dialog_);
    EXPECT_EQ(WidgetOf(owned)->windowFlags() & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_EQ(WidgetOf(owned)->parentWidget(), WidgetOf(dialog_));
    DestroyWindow(owned);
}

TEST_F(WindowTest, InitDialogNamesTheFirstTabStopWhichTakesTheFocus) {
    ASSERT_FALSE(recorder_.seen.empty());
    EXPECT_EQ(recorder_.seen.front().message, WM_INITDIALOG);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog_, IDOK));
    EXPECT_EQ(GetActiveWindow(), dialog_);
}

TEST_F(WindowTest, TabVisitsTheTabStopsInTemplateOrder) {
    const int order[] = {kSecond, kList, IDCANCEL, IDOK};
    for (int id : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), id);
    }
}

// A screen reader reads the captions, labels and list as Qt describes them.
TEST_F(WindowTest, ControlsKeepTheAccessibleNamesAndRolesQtGivesThem) {
    struct Row {
        int id;
        QAccessible::Role role;
        const char* name;
    };
    const Row rows[] = {{IDCANCEL, QAccessible::Button, "終了(X)"},
                        {kSunken, QAccessible::StaticText, "ﾍﾙﾌﾟ"},
                        {kList, QAccessible::List, nullptr}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(Item(row.id));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->role(), row.role);
        if (row.name != nullptr) {
            EXPECT_EQ(control->text(QAccessible::Name), QString::fromUtf8(row.name));
        }
    }
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(WidgetOf(dialog_));
    EXPECT_EQ(window->role(), QAccessible::Dialog);
    EXPECT_EQ(window->text(QAccessible::Name), "テスト");
}

TEST(WindowHandles, AreNeverReusedAndDieWithTheirWindow) {
    Recorder recorder;
    HWND first = recorder.Create(TestTemplate());
    HWND first_button = GetDlgItem(first, IDOK);
    ASSERT_TRUE(IsWindow(first));
    ASSERT_TRUE(DestroyWindow(first));
    EXPECT_FALSE(IsWindow(first));
    EXPECT_FALSE(IsWindow(first_button));
    EXPECT_EQ(recorder.Of(WM_DESTROY).size(), 1u);
    HWND second = recorder.Create(TestTemplate());
    EXPECT_NE(second, first);
    EXPECT_NE(GetDlgItem(second, IDOK), first_button);
    DestroyWindow(second);
}

TEST(WindowDisplay, WithNoDisplayTheWindowSystemSaysNoAndPrintsNothing) {
    // The path goes to the shell as a variable, so that spaces in it stay.
    setenv("WINDOW_NO_DISPLAY_PROGRAM", WINDOW_NO_DISPLAY, 1);
    FILE* pipe = popen("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \"$WINDOW_NO_DISPLAY_PROGRAM\" 2>&1", "r");
    ASSERT_NE(pipe, nullptr);
    std::string printed;
    char chunk[256];
    while (std::fgets(chunk, sizeof chunk, pipe) != nullptr) printed += chunk;
    const int status = pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_EQ(printed, "");
}

}  // namespace
}  // namespace window_test
