// Dispatch through event tables: which handler runs for which message, what
// falls through to the default handling, and how commands are routed on to
// the application.
#include <string>
#include <thread>
#include <vector>

#include <QTimer>
#include <gtest/gtest.h>

#include "platform/framework/dialog.h"
#include "platform/framework/win_app.h"
#include "platform/window/window.h"
#include "tests/support/ui_probe.h"

namespace {

constexpr UINT kTestDialogId = 300;
constexpr UINT WM_TEST = WM_USER + 7;

// One log shared by the application's and the dialogs' handlers, so a test sees the order across
// objects. It outlives each test and has to be cleared before use.
std::vector<std::string>& Ran() {
    static std::vector<std::string> ran;
    return ran;
}

class RecordingApp : public CWinApp {
public:
    RecordingApp() : CWinApp("recording") {}
    const EventTable* GetEventTable() const override { return &kEventTable; }
    void OnHelpCommand() { Ran().push_back("app:help"); }
    static const EventEntry kEntries[];
    static const EventTable kEventTable;
};
const EventEntry RecordingApp::kEntries[] = {CommandEntry<&RecordingApp::OnHelpCommand>(ID_HELP, BN_CLICKED)};
// A table is a link to the parent class's table plus the class's own entries; GetEventTable
// returns the one for the object's real class, where the search starts.
const EventTable RecordingApp::kEventTable{&CWinApp::kEventTable, RecordingApp::kEntries};

class BaseDialog : public CDialog {
public:
    BaseDialog() : CDialog(kTestDialogId) {}
    const EventTable* GetEventTable() const override { return &kEventTable; }
    void OnGo() { Ran().push_back("base:go"); }
    void OnTest() { Ran().push_back("base:test"); }
    static const EventEntry kEntries[];
    static const EventTable kEventTable;
};
// A command entry is bound to an id together with a notice code, so id 100 with code 5 does not
// reach OnGo.
const EventEntry BaseDialog::kEntries[] = {
    CommandEntry<&BaseDialog::OnGo>(100, BN_CLICKED),
    MessageEntry<&BaseDialog::OnTest>(WM_TEST),
};
const EventTable BaseDialog::kEventTable{&CDialog::kEventTable, BaseDialog::kEntries};

class RecordingDialog : public BaseDialog {
public:
    const EventTable* GetEventTable() const override { return &kEventTable; }
    // Has no entry in this class's table: IDCANCEL is bound further up and arrives here through
    // the virtual call. The base version is still needed to end the dialog.
    void OnCancel() override {
        Ran().push_back("cancel");
        CDialog::OnCancel();
    }
    void OnTest() { Ran().push_back("derived:test"); }
    LRESULT OnValue(WPARAM wparam, LPARAM lparam) {
        Ran().push_back("value");
        return static_cast<LRESULT>(wparam) + lparam;
    }
    // Default passes the current message on to the default handling. Id 0x10 stops here, while
    // SC_CLOSE goes on and comes back as a cancel.
    void OnSys(UINT id, LPARAM) {
        Ran().push_back("sys:" + std::to_string(id));
        if (id != 0x10) Default();
    }
    static const EventEntry kEntries[];
    static const EventTable kEventTable;
};
// WM_TEST is bound in BaseDialog as well; this table is searched first, so only the derived
// handler runs.
const EventEntry RecordingDialog::kEntries[] = {
    MessageEntry<&RecordingDialog::OnTest>(WM_TEST),
    MessageEntry<&RecordingDialog::OnValue>(WM_USER + 8),
    MessageEntry<&RecordingDialog::OnSys>(WM_SYSCOMMAND),
};
const EventTable RecordingDialog::kEventTable{&BaseDialog::kEventTable, RecordingDialog::kEntries};

class EventTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        Ran().clear();
        ASSERT_TRUE(dialog.CreateModalWindow());
    }
    void TearDown() override {
        // The window is missing if SetUp failed. A test may also have ended the dialog already, so
        // EndDialog is called only if it has not, and RunModalWindow then finds an ended dialog
        // either way.
        if (dialog.m_hWnd == nullptr) return;
        if (!dialog.HasEnded()) dialog.EndDialog(IDCANCEL);
        dialog.RunModalWindow();
    }
    // Declared before the dialog, so the application exists for as long as the dialog can route
    // commands to it.
    RecordingApp app;
    RecordingDialog dialog;
};

struct DispatchCase {
    const char* name;
    UINT message;
    WPARAM wparam;
    std::vector<std::string> expected;
    bool ends_dialog;
};

TEST_F(EventTableTest, EachMessageReachesTheHandlerItsTableNames) {
    // All rows share one dialog, so the row that ends it must stay last. MAKEWPARAM puts the id in
    // the low word and the notice code in the high word.
    const DispatchCase cases[] = {
        {"derived entry wins over the base's", WM_TEST, 0, {"derived:test"}, false},
        {"command bound in the base table", WM_COMMAND, MAKEWPARAM(100, BN_CLICKED), {"base:go"}, false},
        {"other notice code of a bound id falls through", WM_COMMAND, MAKEWPARAM(100, 5), {}, false},
        {"unbound command is routed to the application", WM_COMMAND, MAKEWPARAM(ID_HELP, BN_CLICKED), {"app:help"}, false},
        {"own system command", WM_SYSCOMMAND, 0x10, {"sys:16"}, false},
        {"IDCANCEL reaches the virtual OnCancel", WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), {"cancel"}, true},
    };
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ran().clear();
        SendMessageA(dialog.m_hWnd, c.message, c.wparam, 0);
        EXPECT_EQ(Ran(), c.expected);
        EXPECT_EQ(dialog.HasEnded(), c.ends_dialog);
    }
}

TEST_F(EventTableTest, HandlerResultIsTheMessageResult) {
    // OnValue adds its two parameters, 40 and 2, and the sum must come back through SendMessageA.
    EXPECT_EQ(SendMessageA(dialog.m_hWnd, WM_USER + 8, 40, 2), 42);
    EXPECT_EQ(Ran(), std::vector<std::string>{"value"});
}

TEST_F(EventTableTest, SystemCloseFallsThroughToTheDefaultAndEndsTheRun) {
    SendMessageA(dialog.m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    // The order shows the path: OnSys logs first, its call to Default turns the close into a
    // cancel, and OnCancel ends the run.
    EXPECT_EQ(Ran(), (std::vector<std::string>{"sys:" + std::to_string(SC_CLOSE), "cancel"}));
    EXPECT_TRUE(dialog.HasEnded());
    EXPECT_EQ(dialog.Result(), IDCANCEL);
}

TEST_F(EventTableTest, HelpContextIsTheTemplatesIdOnTheResourceBase) {
    // The template's id is 300, so the expected context is 0x20000 + 300 = 131372.
    EXPECT_EQ(SendMessageA(dialog.m_hWnd, WM_COMMANDHELP, 0, 0), static_cast<LRESULT>(0x20000 + kTestDialogId));
}

TEST_F(EventTableTest, MessagePostedFromAnotherThreadRunsOnTheWindowThread) {
    std::thread poster([h = dialog.m_hWnd] { PostMessageA(h, WM_TEST, 0, 0); });
    // After the join the message is certainly posted, so an empty log shows that it is waiting in
    // the queue; the handler runs once this thread pumps messages.
    poster.join();
    EXPECT_TRUE(Ran().empty());  // never inside the post itself
    ASSERT_TRUE(probe::PumpUntil([] { return !Ran().empty(); }));
    EXPECT_EQ(Ran(), std::vector<std::string>{"derived:test"});
}

TEST(DoModal, RunsUntilEndDialogAndReturnsItsResult) {
    RecordingApp app;
    RecordingDialog dialog;
    Ran().clear();
    // Esc arrives while the modal loop runs, as a user would press it.
    QTimer::singleShot(50, [&dialog] { PostMessageA(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); });
    // DoModal does not return until the dialog ends, so the cancel has to be set up beforehand,
    // and the timer fires inside its loop. The handle is read when the timer fires, as no window
    // exists before the call.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(Ran(), std::vector<std::string>{"cancel"});
    // The window is gone once the run is over, and the handle is cleared with it.
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

}  // namespace
