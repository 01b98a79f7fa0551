// The list box in a dialog: its messages reach it through its handle, and
// the user's changes reach the dialog as WM_COMMAND with the list's handle.
#include <QAbstractItemView>

#include "tests/window/dialog_fixture.h"

namespace window_test {
namespace {

class ListInDialog : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        list_ = GetDlgItem(dialog_, kList);
        for (const char* entry : {" a.wav", " b.wav", "[sub]"}) {
            SendMessageA(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
        }
        recorder_.on_message = [this](HWND, UINT message, WPARAM, LPARAM lparam) {
            if (message == WM_COMMAND) from_.push_back(reinterpret_cast<HWND>(lparam));
            return false;
        };
        recorder_.seen.clear();
    }

    QPoint RowCentre(int row) const {
        auto* view = static_cast<QAbstractItemView*>(Item(kList));
        return view->visualRect(view->model()->index(row, 0)).center();
    }
    QWidget* Viewport() const { return static_cast<QAbstractItemView*>(Item(kList))->viewport(); }

    HWND list_ = nullptr;
    std::vector<HWND> from_;
};

TEST_F(ListInDialog, ListMessagesGoToTheList) {
    EXPECT_EQ(SendMessageA(list_, LB_GETCOUNT, 0, 0), 3);
    char text[16];
    EXPECT_EQ(SendMessageA(list_, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text)), 6);
    EXPECT_STREQ(text, " b.wav");
}

TEST_F(ListInDialog, AClickAndADoubleClickReachTheDialogWithTheListHandle) {
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, RowCentre(2));
    // As the test library needs it: press, release, double-click, release.
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, RowCentre(2));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, RowCentre(2));
    QTest::mouseDClick(Viewport(), Qt::LeftButton, {}, RowCentre(2));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, RowCentre(2));
    const std::vector<Seen> commands = recorder_.Of(WM_COMMAND);
    ASSERT_GE(commands.size(), 3u);
    // The click gives the list the focus first, as on the platform.
    EXPECT_EQ(commands[0], (Seen{WM_COMMAND, kList, LBN_SETFOCUS}));
    EXPECT_EQ(commands[1], (Seen{WM_COMMAND, kList, LBN_SELCHANGE}));
    EXPECT_EQ(commands.back(), (Seen{WM_COMMAND, kList, LBN_DBLCLK}));
    for (HWND from : from_) EXPECT_EQ(from, list_);
}

}  // namespace
}  // namespace window_test
