// Sending, posting and the default handling of messages.
#include <QCoreApplication>

#include "platform/window/control_text.h"
#include "platform/window/dispatcher.h"
#include "platform/window/list_box/list_box.h"
#include "platform/window/messages.h"
#include "platform/window/system.h"
#include "platform/window/window.h"
#include "platform/window/window_actions.h"

using window_system::Kind;
using window_system::Window;

namespace {

constexpr UINT kFirstListMessage = 0x0180;
constexpr UINT kLastListMessage = 0x01AF;

LRESULT TextMessage(Window& window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_SETTEXT: window_system::SetText(window, reinterpret_cast<const char*>(lparam)); return TRUE;
    case WM_GETTEXT:
        return window_system::CopyText(window, reinterpret_cast<char*>(lparam), static_cast<int>(wparam));
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(window.text.size());
    default: return 0;
    }
}

// Controls have no procedures of their own: the window system answers for them.
LRESULT ControlMessage(Window& control, UINT message, WPARAM wparam, LPARAM lparam) {
    if (control.kind == Kind::ListBox && message >= kFirstListMessage && message <= kLastListMessage) {
        return control.widget != nullptr ? list_box::HandleMessage(control.widget, message, wparam, lparam) : LB_ERR;
    }
    return TextMessage(control, message, wparam, lparam);
}

LRESULT SystemCommand(Window& dialog, WPARAM command) {
    switch (command & 0xFFF0) {
    case SC_CLOSE: return SendMessageA(dialog.handle, WM_CLOSE, 0, 0);
    case SC_MOVE: window_system::StartMove(dialog); return 0;
    case SC_KEYMENU: window_system::OpenSystemMenuFromKeyboard(dialog); return 0;
    default: return 0;
    }
}

}  // namespace

namespace window_system {

LRESULT Deliver(Window& window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (window.kind != Kind::Dialog) return ControlMessage(window, message, wparam, lparam);
    if (window.proc != nullptr) return window.proc(window.handle, message, wparam, lparam);
    return DefDlgProcA(window.handle, message, wparam, lparam);
}

LRESULT SendCancel(HWND dialog) {
    const HWND cancel = GetDlgItem(dialog, IDCANCEL);
    if (cancel != nullptr && !IsWindowEnabled(cancel)) return 0;
    return SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
}

}  // namespace window_system

LRESULT SendMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    window_system::Registry* windows = window_system::Windows();
    Window* target = windows != nullptr ? windows->Find(window) : nullptr;
    if (target == nullptr) return 0;
    return window_system::Deliver(*target, message, wparam, lparam);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    window_system::System* system = window_system::Current();
    if (system == nullptr || !system->registry.IsLive(window)) return FALSE;
    // Qt takes the event over and queues it for the dispatcher's thread.
    QCoreApplication::postEvent(system->dispatcher, new window_system::PostedMessage(window, message, wparam, lparam));
    return TRUE;
}

LRESULT DefDlgProcA(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    window_system::Registry* windows = window_system::Windows();
    Window* dialog = windows != nullptr ? windows->FindDialog(window) : nullptr;
    if (dialog == nullptr) return 0;
    switch (message) {
    case WM_SYSCOMMAND: return SystemCommand(*dialog, wparam);
    case WM_CLOSE: return window_system::SendCancel(window);
    case WM_SETICON:
        return reinterpret_cast<LRESULT>(window_system::SetWindowIcon(*dialog, wparam, reinterpret_cast<HICON>(lparam)));
    case WM_ICONERASEBKGND: window_system::EraseIconBackground(reinterpret_cast<HDC>(wparam)); return TRUE;
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: return TextMessage(*dialog, message, wparam, lparam);
    default: return 0;
    }
}
