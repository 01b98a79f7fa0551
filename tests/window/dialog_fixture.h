// A small dialog of buttons and statics, and a procedure that records what
// it is sent as (message, id, code), for the window system's tests.
#pragma once

#include <map>
#include <ostream>
#include <vector>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/window/messages.h"
#include "platform/window/registry.h"
#include "platform/window/styles.h"
#include "platform/window/window.h"

namespace window_test {

inline constexpr int kSecond = 11;
inline constexpr int kName = 20;
inline constexpr int kNoPrefix = 21;
inline constexpr int kPrefix = 22;
inline constexpr int kSunken = 23;
inline constexpr int kList = 30;

inline constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// Template order is the tab order: OK, Second, the list and Exit take Tab;
// statics do not.
inline constexpr ControlTemplate kControls[] = {
    {IDOK, ControlClass::Button, "&OK", kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, 150, 5, 50, 14},
    {kName, ControlClass::Static, "&Name:", kChild | SS_LEFT, 5, 5, 40, 8},
    {kSecond, ControlClass::Button, "&Second", kChild | BS_PUSHBUTTON | WS_TABSTOP, 150, 23, 50, 14},
    {kNoPrefix, ControlClass::Static, "A&&B &C", kChild | SS_LEFT | SS_NOPREFIX, 5, 20, 60, 8},
    {kPrefix, ControlClass::Static, "A&&B &C", kChild | SS_LEFT, 70, 20, 60, 8},
    {kSunken, ControlClass::Static, "ﾍﾙﾌﾟ", kChild | SS_LEFT | SS_SUNKEN, 5, 35, 100, 10},
    {kList, ControlClass::ListBox, "", kChild | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 5, 48, 100, 30},
    {IDCANCEL, ControlClass::Button, "終了(&X)", kChild | BS_PUSHBUTTON | WS_TABSTOP, 150, 41, 50, 14},
};

inline constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;

inline DialogTemplate TestTemplate() {
    DialogTemplate dialog;
    dialog.id = 900;
    dialog.style = kDialogStyle;
    dialog.cx = 210;
    dialog.cy = 80;
    dialog.caption = "テスト";
    dialog.font_name = "ＭＳ Ｐゴシック";
    dialog.font_points = 9;
    dialog.controls = kControls;
    return dialog;
}

struct Seen {
    UINT message = 0;
    int id = 0;
    int code = 0;
    bool operator==(const Seen&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Seen& seen) {
    return out << "(0x" << std::hex << seen.message << ", " << std::dec << seen.id << ", " << seen.code << ")";
}

// Records each message but painting, ends the modal run on IDOK and
// IDCANCEL, and passes everything else on to the default handling. A test
// may answer messages itself through on_message.
class Recorder {
public:
    std::vector<Seen> seen;
    std::function<bool(HWND, UINT, WPARAM, LPARAM)> on_message;

    HWND Create(const DialogTemplate& dialog, HWND owner = nullptr) {
        return CreateDialogFromTemplate(dialog, owner, &Recorder::Proc, reinterpret_cast<LPARAM>(this));
    }
    ~Recorder() {
        for (auto it = Recorders().begin(); it != Recorders().end();) {
            it = it->second == this ? Recorders().erase(it) : std::next(it);
        }
    }

    // What was seen of one message, in order.
    std::vector<Seen> Of(UINT message) const {
        std::vector<Seen> found;
        for (const Seen& each : seen) {
            if (each.message == message) found.push_back(each);
        }
        return found;
    }

    static LRESULT Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
        if (message == WM_INITDIALOG) Recorders()[window] = reinterpret_cast<Recorder*>(lparam);
        Recorder* self = Recorders().count(window) != 0 ? Recorders()[window] : nullptr;
        if (self == nullptr) return DefDlgProcA(window, message, wparam, lparam);
        if (message != WM_PAINT) self->Record(message, wparam);
        if (self->on_message && self->on_message(window, message, wparam, lparam)) return 0;
        if (message == WM_INITDIALOG) return TRUE;
        if (message == WM_COMMAND && (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL)) {
            EndModalLoop(window, LOWORD(wparam));
            return 0;
        }
        return DefDlgProcA(window, message, wparam, lparam);
    }

private:
    void Record(UINT message, WPARAM wparam) {
        if (message == WM_COMMAND) seen.push_back({message, LOWORD(wparam), HIWORD(wparam)});
        else if (message == WM_SYSCOMMAND) seen.push_back({message, static_cast<int>(wparam & 0xFFF0), 0});
        else seen.push_back({message, 0, 0});
    }

    static std::map<HWND, Recorder*>& Recorders() {
        static std::map<HWND, Recorder*> recorders;
        return recorders;
    }
};

inline QWidget* WidgetOf(HWND window) {
    window_system::Window* record = window_system::Windows()->Find(window);
    return record != nullptr ? record->widget.data() : nullptr;
}

// Builds the test dialog, shows it and waits until it takes input.
class DialogTest : public testing::Test {
protected:
    void SetUp() override { Open(TestTemplate()); }
    void TearDown() override {
        for (HWND window : opened_) DestroyWindow(window);
        QApplication::processEvents();
    }

    void Open(const DialogTemplate& dialog) {
        dialog_ = recorder_.Create(dialog);
        ASSERT_NE(dialog_, nullptr);
        opened_.push_back(dialog_);
        ShowWindow(dialog_, SW_SHOW);
        ASSERT_TRUE(QTest::qWaitForWindowActive(WidgetOf(dialog_)));
    }

    QWidget* Item(int id) const { return WidgetOf(GetDlgItem(dialog_, id)); }

    Recorder recorder_;
    HWND dialog_ = nullptr;
    std::vector<HWND> opened_;
};

}  // namespace window_test
