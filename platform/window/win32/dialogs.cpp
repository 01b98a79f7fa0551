// Dialogs made by the system's dialog manager from templates in memory, their
// procedure, which hands every message to the layer's, and the modal runs.
#include <windows.h>

#include <unordered_map>

#include "platform/window/win32/system_window.h"

namespace win32_window {

namespace {

struct Dialog {
    Procedure proc = nullptr;
    std::intptr_t init_param = 0;
    std::vector<IconStatic> icons;
    bool in_loop = false;
    bool ended = false;
    int result = 0;
};

// Window-thread only, like every dialog.
std::unordered_map<HWND, Dialog>& Dialogs() {
    static std::unordered_map<HWND, Dialog> dialogs;
    return dialogs;
}

Dialog* Find(HWND window) {
    auto it = Dialogs().find(window);
    return it == Dialogs().end() ? nullptr : &it->second;
}

// The message being handed to the layer, and whether it gave it back.
struct Delivery {
    HWND window = nullptr;
    UINT message = 0;
    bool deferred = false;
};
Delivery*& Current() {
    static Delivery* current = nullptr;
    return current;
}

void SetIcons(HWND window, const std::vector<IconStatic>& icons) {
    std::size_t position = 0;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT), ++position) {
        for (const IconStatic& icon : icons) {
            if (icon.position == position && icon.icon != nullptr) SendMessageW(child, STM_SETICON, reinterpret_cast<WPARAM>(icon.icon), 0);
        }
    }
}

// Messages whose answer is the dialog procedure's own result, not the
// DWLP_MSGRESULT value.
bool AnswersDirectly(UINT message) {
    switch (message) {
    case WM_INITDIALOG:
    case WM_QUERYDRAGICON:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
        return true;
    default:
        return false;
    }
}

INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        // The request travels with the first message; from here on the
        // dialog is known by its handle.
        const auto* request = reinterpret_cast<const Dialog*>(lparam);
        Dialogs()[window] = *request;
        SetIcons(window, request->icons);
    }
    Dialog* dialog = Find(window);
    if (dialog == nullptr) return FALSE;
    const Procedure proc = dialog->proc;
    const LPARAM passed = message == WM_INITDIALOG ? dialog->init_param : lparam;
    Delivery delivery{window, message, false};
    Delivery* outer = Current();
    Current() = &delivery;
    const std::intptr_t result = proc(window, message, wparam, passed);
    Current() = outer;
    if (message == WM_NCDESTROY) Dialogs().erase(window);
    if (delivery.deferred) return FALSE;
    if (AnswersDirectly(message)) return static_cast<INT_PTR>(result);
    SetWindowLongPtrW(window, DWLP_MSGRESULT, static_cast<LONG_PTR>(result));
    return TRUE;
}

}  // namespace

HWND MakeDialog(const std::vector<std::uint16_t>& bytes, HWND owner, Procedure proc, std::intptr_t init_param,
                  const std::vector<IconStatic>& icons) {
    Dialog request{proc, init_param, icons};
    return CreateDialogIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), owner,
                                      &DialogProc, reinterpret_cast<LPARAM>(&request));
}

void DeferToDialogManager(HWND window, unsigned message) {
    Delivery* current = Current();
    if (current != nullptr && current->window == window && current->message == message) current->deferred = true;
}

int RunModalLoop(HWND window) {
    Dialog* dialog = Find(window);
    if (dialog == nullptr || dialog->in_loop) return -1;
    // The program may have ended the run before it started.
    if (dialog->ended) {
        dialog->ended = false;
        return dialog->result;
    }
    dialog->in_loop = true;
    MSG msg;
    for (;;) {
        dialog = Find(window);
        if (dialog == nullptr) return -1;  // destroyed meanwhile
        if (dialog->ended) break;
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            // WM_QUIT belongs to the outermost loop.
            PostQuitMessage(static_cast<int>(msg.wParam));
            dialog = Find(window);
            if (dialog != nullptr) dialog->in_loop = false;
            return -1;
        }
        if (got < 0) break;
        // Keys for a dialog of ours go through its dialog manager: Tab,
        // arrows, Enter for the default button, Esc, mnemonics.
        HWND root = msg.hwnd != nullptr ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
        if (root != nullptr && Find(root) != nullptr && IsDialogMessageW(root, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    dialog = Find(window);
    if (dialog == nullptr) return -1;
    dialog->in_loop = false;
    dialog->ended = false;
    return dialog->result;
}

void EndModalLoop(HWND window, int result) {
    Dialog* dialog = Find(window);
    if (dialog == nullptr) return;
    dialog->result = result;
    dialog->ended = true;
    // Wakes the loop, which looks again once this message is through.
    PostMessageW(window, WM_NULL, 0, 0);
}

}  // namespace win32_window
