// Input with a screen reader attached: Qt's bridge to the reader keeps each
// key from the display until the reader's registry has answered, then posts
// it anew. The stand-in bridge here does the same, as an application event
// filter, and gives the keys back when the test says.
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "tests/window/dialog_fixture.h"

namespace window_test {
namespace {

class KeepingBridge : public QObject {
public:
    KeepingBridge() { qApp->installEventFilter(this); }
    ~KeepingBridge() override { qApp->removeEventFilter(this); }

    // Posts every key kept, as the bridge does when the registry says no
    // reader took them.
    void GiveBack() {
        for (auto& [target, key] : kept_) {
            if (target != nullptr) QCoreApplication::postEvent(target, key.release());
        }
        kept_.clear();
        QCoreApplication::sendPostedEvents();
    }
    // Forgets them, as the bridge does when a reader took them.
    void Take() { kept_.clear(); }
    std::size_t kept() const { return kept_.size(); }

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (!event->spontaneous() || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        kept_.emplace_back(target, std::make_unique<QKeyEvent>(key->type(), key->key(), key->modifiers(),
                                                               key->nativeScanCode(), key->nativeVirtualKey(),
                                                               key->nativeModifiers(), key->text()));
        return true;
    }

private:
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QKeyEvent>>> kept_;
};

class InputWithAReader : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        list_ = GetDlgItem(dialog_, kList);
        for (const char* entry : {" a.wav", " b.wav", " c.wav"}) {
            SendMessageA(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
        }
        // What the list shows selected when Enter presses the default button.
        recorder_.on_message = [this](HWND, UINT message, WPARAM wparam, LPARAM) {
            if (message == WM_COMMAND && LOWORD(wparam) == IDOK) {
                selected_at_enter_.push_back(static_cast<int>(SendMessageA(list_, LB_GETCURSEL, 0, 0)));
                return true;
            }
            return false;
        };
    }

    QWindow* Window() const { return WidgetOf(dialog_)->windowHandle(); }
    // A row's centre in the dialog window's coordinates.
    QPoint Row(int row) const {
        auto* view = static_cast<QAbstractItemView*>(Item(kList));
        const QPoint in_view = view->visualRect(view->model()->index(row, 0)).center();
        return view->viewport()->mapTo(WidgetOf(dialog_), in_view);
    }
    int Selected() const { return static_cast<int>(SendMessageA(list_, LB_GETCURSEL, 0, 0)); }
    // The Second button's centre in the dialog window's coordinates.
    QPoint SecondButton() const {
        QWidget* button = Item(kSecond);
        return button->mapTo(WidgetOf(dialog_), button->rect().center());
    }
    long SecondClicks() const {
        const std::vector<Seen> commands = recorder_.Of(WM_COMMAND);
        return std::count(commands.begin(), commands.end(), Seen{WM_COMMAND, kSecond, BN_CLICKED});
    }

    HWND list_ = nullptr;
    std::vector<int> selected_at_enter_;
};

TEST_F(InputWithAReader, AClickReadAfterAKeyTheReaderKeepsComesAfterTheKey) {
    KeepingBridge bridge;
    QTest::mouseClick(Window(), Qt::LeftButton, {}, Row(0));
    ASSERT_EQ(Selected(), 0);
    QTest::keyClick(Window(), Qt::Key_Return);
    ASSERT_EQ(bridge.kept(), 2u) << "the stand-in bridge keeps the key's press and release";
    QTest::mouseClick(Window(), Qt::LeftButton, {}, Row(2));
    EXPECT_EQ(Selected(), 0) << "the click waits for the key read before it";
    bridge.GiveBack();
    EXPECT_EQ(selected_at_enter_, std::vector<int>{0}) << "Enter pressed the default button with a selected";
    EXPECT_EQ(Selected(), 2) << "then the click selected c";
}

TEST_F(InputWithAReader, AClickBetweenTwoKeysGivenBackTogetherComesBetweenThem) {
    KeepingBridge bridge;
    QTest::mouseClick(Window(), Qt::LeftButton, {}, Row(0));
    QTest::keyClick(Window(), Qt::Key_Return);
    QTest::mouseClick(Window(), Qt::LeftButton, {}, Row(1));
    QTest::keyClick(Window(), Qt::Key_Return);
    bridge.GiveBack();
    EXPECT_EQ(selected_at_enter_, (std::vector<int>{0, 1}));
}

TEST_F(InputWithAReader, AClickAfterAKeyTheReaderTookStillArrives) {
    KeepingBridge bridge;
    QTest::mouseClick(Window(), Qt::LeftButton, {}, Row(0));
    QTest::keyClick(Window(), Qt::Key_Return);
    bridge.Take();
    QTest::mouseClick(Window(), Qt::LeftButton, {}, Row(2));
    EXPECT_TRUE(QTest::qWaitFor([this] { return Selected() == 2; }, 5000)) << "the click was dropped";
    EXPECT_TRUE(selected_at_enter_.empty()) << "the key the reader took never reached the dialog";
}

// A key the reader took (its own command key) is not waited for once the
// next key comes back: the click between them comes before that key, the
// click after it as soon as that key has been handled.
TEST_F(InputWithAReader, AfterAKeyTheReaderTookTheNextKeyBackLetsTheClicksGoInOrder) {
    {
        KeepingBridge bridge;
        QTest::mouseClick(Window(), Qt::LeftButton, {}, Row(0));
        QTest::keyClick(Window(), Qt::Key_Insert);
        bridge.Take();
        QTest::mouseClick(Window(), Qt::LeftButton, {}, Row(1));
        // The press alone, so that no later key brings the click after it.
        QTest::keyPress(Window(), Qt::Key_Return);
        QTest::mouseClick(Window(), Qt::LeftButton, {}, Row(2));
        bridge.GiveBack();
        EXPECT_EQ(selected_at_enter_, std::vector<int>{1});
        EXPECT_EQ(Selected(), 2) << "the last click waits for nothing";
    }
    QTest::keyRelease(Window(), Qt::Key_Return);
}

// Qt's mouse events share their point with the pointer's own record of it,
// which each event read later overwrites: input held behind a key must still
// land where it was read. Held together, a double-click on an entry and a
// click on a button: the button's release came off the button, and it did
// not click.
TEST_F(InputWithAReader, ClicksHeldTogetherLandWhereTheyWereMade) {
    std::vector<int> double_clicked;
    recorder_.on_message = [&](HWND, UINT message, WPARAM wparam, LPARAM) {
        if (message == WM_COMMAND && LOWORD(wparam) == kList && HIWORD(wparam) == LBN_DBLCLK) {
            double_clicked.push_back(Selected());
        }
        return false;
    };
    KeepingBridge bridge;
    QTest::keyClick(Window(), Qt::Key_Down);
    QTest::mouseClick(Window(), Qt::LeftButton, {}, Row(2));
    QTest::mouseDClick(Window(), Qt::LeftButton, {}, Row(1));
    QTest::mouseClick(Window(), Qt::LeftButton, {}, SecondButton());
    bridge.GiveBack();
    EXPECT_EQ(double_clicked, std::vector<int>{1}) << "one double-click, on b";
    EXPECT_EQ(Selected(), 1);
    EXPECT_EQ(SecondClicks(), 1) << "the button's click";
}

// A window closed by the key before the click goes nowhere, as the display
// gives no input to a window no longer shown: Esc, then a click on Play in
// one batch, played the file as the program ended.
TEST_F(InputWithAReader, AClickHeldForAWindowClosedMeanwhileGoesNowhere) {
    KeepingBridge bridge;
    QTest::keyClick(Window(), Qt::Key_Escape);
    QTest::mouseClick(Window(), Qt::LeftButton, {}, SecondButton());
    ShowWindow(dialog_, SW_HIDE);
    bridge.GiveBack();
    QCoreApplication::processEvents();
    EXPECT_EQ(SecondClicks(), 0);
}

// Keys the bridge gives back after the window they were read for has closed
// go nowhere either: Esc, then Alt+Space, Up, Return had opened the About
// box from the closed main window's system menu.
TEST_F(InputWithAReader, KeysGivenBackAfterTheirWindowClosedGoNowhere) {
    struct Key {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Key keys[] = {{"Alt+Space", Qt::Key_Space, Qt::AltModifier},
                        {"F1", Qt::Key_F1, Qt::NoModifier},
                        {"Return", Qt::Key_Return, Qt::NoModifier},
                        {"Alt+S", Qt::Key_S, Qt::AltModifier}};
    // A system menu opened for the closed window would wait for a choice.
    QTimer close_menus;
    QObject::connect(&close_menus, &QTimer::timeout, [] {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    });
    close_menus.start(100);
    for (const Key& key : keys) {
        SCOPED_TRACE(key.name);
        ShowWindow(dialog_, SW_SHOW);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(WidgetOf(dialog_)));
        recorder_.seen.clear();
        {
            KeepingBridge bridge;
            QTest::keyClick(Window(), key.key, key.modifiers);
            ShowWindow(dialog_, SW_HIDE);
            bridge.GiveBack();
        }
        QCoreApplication::processEvents();
        EXPECT_TRUE(recorder_.Of(WM_SYSCOMMAND).empty());
        EXPECT_TRUE(recorder_.Of(WM_HELP).empty());
        EXPECT_TRUE(recorder_.Of(WM_COMMAND).empty());
    }
}

TEST_F(InputWithAReader, WithNothingKeepingKeysNothingWaits) {
    QTest::mouseClick(Window(), Qt::LeftButton, {}, Row(0));
    QTest::keyClick(Window(), Qt::Key_Return);
    QTest::mouseClick(Window(), Qt::LeftButton, {}, Row(2));
    EXPECT_EQ(selected_at_enter_, std::vector<int>{0});
    EXPECT_EQ(Selected(), 2);
}

}  // namespace
}  // namespace window_test
