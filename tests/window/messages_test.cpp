// Modal runs, posted messages from other threads, and message boxes.
#include <thread>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include "platform/window/message_box.h"
#include "tests/window/dialog_fixture.h"

namespace window_test {
namespace {

constexpr UINT kFromThread = WM_USER + 1;
constexpr UINT kShowBox = WM_USER + 2;
constexpr UINT kDuringBox = WM_USER + 3;
constexpr int kWaitMs = 5000;

// The message box on the screen: its owner is disabled under it, not blocked
// by Qt, so it is found among the windows shown rather than as Qt's modal one.
QMessageBox* OpenBox() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (box != nullptr && box->isVisible()) return box;
    }
    return nullptr;
}

// Ends a test that would otherwise wait for ever; goes with the test.
template <typename Action>
std::unique_ptr<QTimer> GiveUpAfter(int ms, Action action) {
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    QObject::connect(timer.get(), &QTimer::timeout, action);
    timer->start(ms);
    return timer;
}

void PostFromAnotherThread(HWND window, UINT message) {
    std::thread poster([=] { PostMessageA(window, message, 7, 8); });
    poster.join();
}

using ModalTest = DialogTest;

TEST_F(ModalTest, AMessagePostedFromAnotherThreadArrivesOnTheWindowThread) {
    std::thread::id arrived_on;
    WPARAM wparam = 0;
    recorder_.on_message = [&](HWND window, UINT message, WPARAM w, LPARAM) {
        if (message != kFromThread) return false;
        arrived_on = std::this_thread::get_id();
        wparam = w;
        EndModalLoop(window, 42);
        return true;
    };
    QTimer::singleShot(0, [this] { PostFromAnotherThread(dialog_, kFromThread); });
    const auto give_up = GiveUpAfter(kWaitMs, [this] { EndModalLoop(dialog_, -2); });
    EXPECT_EQ(RunModalLoop(dialog_), 42);
    EXPECT_EQ(arrived_on, std::this_thread::get_id());
    EXPECT_EQ(wparam, 7u);
}

TEST_F(ModalTest, AnEndBeforeTheRunStartsEndsItAtOnce) {
    EndModalLoop(dialog_, IDOK);
    EXPECT_EQ(RunModalLoop(dialog_), IDOK);
}

TEST_F(ModalTest, TheCloseBoxEndsTheModalRunWithCancel) {
    QTimer::singleShot(0, [this] { WidgetOf(dialog_)->close(); });
    EXPECT_EQ(RunModalLoop(dialog_), IDCANCEL);
}

// The box shows its text, caption and icon over its disabled owner, and
// messages posted meanwhile still reach their window.
TEST_F(ModalTest, PostedMessagesArriveWhileAMessageBoxIsOpen) {
    struct DuringBox {
        bool arrived = false;
        BOOL owner_enabled = TRUE;
        QString text, caption;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QWidget* box_owner = nullptr;
    } during;
    int box_result = 0;
    recorder_.on_message = [&](HWND window, UINT message, WPARAM, LPARAM) {
        if (message == kShowBox) {
            QTimer::singleShot(0, [window] { PostFromAnotherThread(window, kDuringBox); });
            box_result = MessageBoxA(window, "ﾍﾙﾌﾟの起動に失敗しました。", "morvane", MB_OK | MB_ICONEXCLAMATION);
            EndModalLoop(window, 1);
            return true;
        }
        if (message == kDuringBox) {
            QMessageBox* box = OpenBox();
            during.arrived = box != nullptr;
            if (box == nullptr) return true;
            during.owner_enabled = IsWindowEnabled(window);
            during.text = box->text();
            during.caption = box->windowTitle();
            during.icon = box->icon();
            during.box_owner = box->parentWidget();
            box->accept();
            return true;
        }
        return false;
    };
    PostMessageA(dialog_, kShowBox, 0, 0);
    const auto give_up = GiveUpAfter(kWaitMs, [this] {
        if (QMessageBox* box = OpenBox()) box->accept();
        EndModalLoop(dialog_, -2);
    });
    ASSERT_EQ(RunModalLoop(dialog_), 1);
    ASSERT_TRUE(during.arrived);
    EXPECT_EQ(box_result, IDOK);
    EXPECT_EQ(during.text, "ﾍﾙﾌﾟの起動に失敗しました。");
    EXPECT_EQ(during.caption, "morvane");
    EXPECT_EQ(during.icon, QMessageBox::Warning);
    EXPECT_EQ(during.box_owner, WidgetOf(dialog_));
    EXPECT_FALSE(during.owner_enabled);
    EXPECT_TRUE(IsWindowEnabled(dialog_));
}

TEST_F(ModalTest, AMessageBoxHasOneOkButtonAndLeavesADisabledOwnerDisabled) {
    EnableWindow(dialog_, FALSE);
    int buttons = 0;
    QTimer::singleShot(0, [&] {
        if (QMessageBox* box = OpenBox()) {
            buttons = static_cast<int>(box->buttons().size());
            box->accept();
        }
    });
    EXPECT_EQ(MessageBoxA(dialog_, "text", "caption", MB_OK | MB_ICONEXCLAMATION), IDOK);
    EXPECT_EQ(buttons, 1);
    EXPECT_FALSE(IsWindowEnabled(dialog_));
}

// What an assistive tool does with the controls of a window is the user's
// input, and an owner under a box takes none: a reader's press of a button
// and its toggle of a list entry do nothing there, and once the box has gone
// they click and select as they would have; once the window has closed,
// they do nothing again. A reader had pressed the main
// window's Exit under the About box, and the program went on without its
// window.
TEST_F(ModalTest, AReadersActionsOnTheOwnerOfABoxWaitForTheBoxToGo) {
    SendMessageA(GetDlgItem(dialog_, kList), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(" entry"));
    QApplication::processEvents();
    auto act = [this] {
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(Item(kSecond));
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(Item(kList));
        ASSERT_NE(button, nullptr);
        ASSERT_NE(list, nullptr);
        ASSERT_NE(button->actionInterface(), nullptr);
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QAccessibleInterface* entry = list->child(0);
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(entry->actionInterface(), nullptr);
        entry->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    };
    auto selected = [this] { return SendMessageA(GetDlgItem(dialog_, kList), LB_GETSEL, 0, 0) > 0; };
    auto clicked = [this] {
        for (const Seen& seen : recorder_.Of(WM_COMMAND)) {
            if (seen.id == kSecond) return true;
        }
        return false;
    };
    bool down_under_box = true;
    QTimer::singleShot(0, [&] {
        act();
        down_under_box = static_cast<QPushButton*>(Item(kSecond))->isDown();
        QApplication::processEvents();
        if (QMessageBox* box = OpenBox()) box->accept();
    });
    ASSERT_EQ(MessageBoxA(dialog_, "text", "caption", MB_OK | MB_ICONEXCLAMATION), IDOK);
    QApplication::processEvents();
    EXPECT_FALSE(down_under_box) << "the press began under the box";
    EXPECT_FALSE(selected()) << "the entry was selected under the box";
    EXPECT_EQ(recorder_.Of(WM_COMMAND), std::vector<Seen>{});

    act();
    EXPECT_TRUE(QTest::qWaitFor(clicked, kWaitMs));
    EXPECT_TRUE(selected());
    const std::vector<Seen> after_box{{WM_COMMAND, kList, LBN_SELCHANGE}, {WM_COMMAND, kSecond, BN_CLICKED}};
    EXPECT_EQ(recorder_.Of(WM_COMMAND), after_box);

    // Nor does a window no longer shown take them.
    ShowWindow(dialog_, SW_HIDE);
    act();
    EXPECT_FALSE(static_cast<QPushButton*>(Item(kSecond))->isDown()) << "the press began in the closed window";
    QApplication::processEvents();
    EXPECT_TRUE(selected()) << "the entry was toggled in the closed window";
    EXPECT_EQ(recorder_.Of(WM_COMMAND), after_box);
}

// Keys read for the owner after the box came up, as keys typed ahead of it
// are, go to the box, each once: a letter reaches its focus, Return closes it.
TEST_F(ModalTest, KeysReadForTheOwnerOfAMessageBoxReachTheBoxOnce) {
    struct Counter : QObject {
        int letters = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_A) ++letters;
            return false;
        }
    } counter;
    bool closed_by_key = false;
    recorder_.on_message = [&](HWND window, UINT message, WPARAM, LPARAM) {
        if (message != kShowBox) return false;
        QTimer::singleShot(0, [&] {
            QMessageBox* box = OpenBox();
            if (box == nullptr) return;
            QWidget* focus = box->focusWidget() != nullptr ? box->focusWidget() : box;
            focus->installEventFilter(&counter);
            QTest::keyClick(Item(kSecond), Qt::Key_A);
            QTest::keyClick(Item(kSecond), Qt::Key_Return);
            closed_by_key = OpenBox() == nullptr;
        });
        MessageBoxA(window, "text", "caption", MB_OK | MB_ICONEXCLAMATION);
        EndModalLoop(window, 1);
        return true;
    };
    PostMessageA(dialog_, kShowBox, 0, 0);
    const auto give_up = GiveUpAfter(kWaitMs, [this] {
        if (QMessageBox* box = OpenBox()) box->accept();
        EndModalLoop(dialog_, -2);
    });
    ASSERT_EQ(RunModalLoop(dialog_), 1);
    EXPECT_EQ(counter.letters, 1);
    EXPECT_TRUE(closed_by_key);
    EXPECT_TRUE(IsWindowEnabled(dialog_));
}

// Keys typed ahead of a box and read for the owner once it is up: as on the
// platform, the box's focus is on its button from the start, so Space
// presses it as Return does.
TEST_F(ModalTest, KeysTypedAheadOfAMessageBoxCloseItByItsButton) {
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        SCOPED_TRACE(key == Qt::Key_Space ? "Space" : "Return");
        bool given_up = false;
        recorder_.on_message = [&](HWND window, UINT message, WPARAM, LPARAM) {
            if (message != kShowBox) return false;
            for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QCoreApplication::postEvent(Item(kSecond), new QKeyEvent(type, key, Qt::NoModifier, key == Qt::Key_Space ? " " : "\r"));
            }
            MessageBoxA(window, "text", "caption", MB_OK | MB_ICONEXCLAMATION);
            EndModalLoop(window, 1);
            return true;
        };
        PostMessageA(dialog_, kShowBox, 0, 0);
        const auto give_up = GiveUpAfter(kWaitMs, [&] {
            given_up = true;
            if (QMessageBox* box = OpenBox()) box->accept();
            EndModalLoop(dialog_, -2);
        });
        ASSERT_EQ(RunModalLoop(dialog_), 1);
        EXPECT_FALSE(given_up) << "the key left the box open";
        EXPECT_TRUE(IsWindowEnabled(dialog_));
    }
}

// Input read after the key that closes a box, as one batch with it: the
// box's loop hands it on before it returns, and it is the owner's by then,
// as on the platform. A click on the owner's button presses it.
TEST_F(ModalTest, InputReadAfterTheKeyThatClosesABoxReachesTheOwner) {
    bool box_closed_first = false;
    recorder_.on_message = [&](HWND window, UINT message, WPARAM wparam, LPARAM) {
        if (message == WM_COMMAND && LOWORD(wparam) == kSecond) box_closed_first = OpenBox() == nullptr;
        if (message != kShowBox) return false;
        QTimer::singleShot(0, [this] {
            QMessageBox* box = OpenBox();
            if (box == nullptr) return;
            QWidget* focus = box->focusWidget() != nullptr ? box->focusWidget() : box;
            QWidget* button = Item(kSecond);
            const QPoint centre = button->rect().center();
            const QPoint global = button->mapToGlobal(centre);
            QCoreApplication::postEvent(focus, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
            QCoreApplication::postEvent(focus, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
            for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QCoreApplication::postEvent(button, new QMouseEvent(type, QPointF(centre), QPointF(global), Qt::LeftButton,
                                                                    type == QEvent::MouseButtonPress ? Qt::LeftButton
                                                                                                     : Qt::NoButton,
                                                                    Qt::NoModifier));
            }
        });
        MessageBoxA(window, "text", "caption", MB_OK | MB_ICONEXCLAMATION);
        return true;
    };
    PostMessageA(dialog_, kShowBox, 0, 0);
    const auto give_up = GiveUpAfter(kWaitMs, [] {
        if (QMessageBox* box = OpenBox()) box->accept();
    });
    ASSERT_TRUE(QTest::qWaitFor([this] { return !recorder_.Of(WM_COMMAND).empty(); }, kWaitMs))
        << "the click on the owner's button was lost";
    EXPECT_EQ(recorder_.Of(WM_COMMAND), (std::vector<Seen>{{WM_COMMAND, kSecond, BN_CLICKED}}));
    EXPECT_TRUE(box_closed_first) << "the Return closed the box before the click";
    EXPECT_TRUE(IsWindowEnabled(dialog_));
}

// The window system hands over input it has read as one batch; what a
// handler posts while one event of it is handled comes before the next.
TEST_F(ModalTest, AMessagePostedWhileInputIsHandledComesBeforeTheInputAfterIt) {
    recorder_.on_message = [](HWND window, UINT message, WPARAM wparam, LPARAM) {
        if (message == WM_COMMAND && LOWORD(wparam) == kSecond) PostMessageA(window, kFromThread, 0, 0);
        return message == WM_COMMAND && LOWORD(wparam) == kSecond;
    };
    const Seen click{WM_COMMAND, kSecond, BN_CLICKED};
    const Seen posted{kFromThread, 0, 0};
    struct Batch {
        const char* name;
        std::function<void(QWidget*)> press;
    };
    const Batch batches[] = {
        {"clicks", [](QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }},
        {"Space keys", [](QWidget* button) { QTest::keyClick(button, Qt::Key_Space); }},
    };
    for (const Batch& batch : batches) {
        recorder_.seen.clear();
        Item(kSecond)->setFocus();
        for (int press = 0; press < 3; ++press) batch.press(Item(kSecond));
        QCoreApplication::sendPostedEvents();
        std::vector<Seen> order;
        for (const Seen& each : recorder_.seen) {
            if (each == click || each == posted) order.push_back(each);
        }
        EXPECT_EQ(order, (std::vector<Seen>{click, posted, click, posted, click, posted})) << batch.name;
    }
}

TEST(PostedMessages, ForADestroyedWindowAreDropped) {
    Recorder recorder;
    HWND window = recorder.Create(TestTemplate());
    ASSERT_TRUE(PostMessageA(window, kFromThread, 0, 0));
    DestroyWindow(window);
    QTest::qWait(50);
    EXPECT_TRUE(recorder.Of(kFromThread).empty());
    EXPECT_FALSE(PostMessageA(window, kFromThread, 0, 0));
}

}  // namespace
}  // namespace window_test
