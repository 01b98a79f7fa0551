#include "platform/framework/wnd.h"

#include <unordered_map>

#include "platform/framework/framework_strings.h"
#include "platform/framework/menu.h"
#include "platform/framework/win_app.h"
#include "platform/help/help.h"
#include "platform/window/menu.h"
#include "platform/window/window.h"

namespace {

// The framework's handle map: which object is attached to which window.
// Window-thread only, like everything that reads it.
std::unordered_map<HWND, CWnd*>& HandleMap() {
    static std::unordered_map<HWND, CWnd*> map;
    return map;
}

}  // namespace

const EventEntry CWnd::kEntries[] = {
    MessageEntry<&CWnd::OnHelpInfo>(WM_HELP),
};
const EventTable CWnd::kEventTable{&CCmdTarget::kEventTable, CWnd::kEntries};

CWnd::~CWnd() {
    if (m_hWnd != nullptr) Detach();
}

CWnd* CWnd::FromHandle(HWND window) {
    auto it = HandleMap().find(window);
    return it == HandleMap().end() ? nullptr : it->second;
}

void CWnd::Attach(HWND window) {
    m_hWnd = window;
    HandleMap()[window] = this;
}

HWND CWnd::Detach() {
    HWND window = m_hWnd;
    auto it = HandleMap().find(window);
    if (it != HandleMap().end() && it->second == this) HandleMap().erase(it);
    m_hWnd = nullptr;
    return window;
}

LRESULT CWnd::StaticWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
    CWnd* wnd = FromHandle(window);
    if (wnd == nullptr && message == WM_INITDIALOG) {
        // The dialog being created passes itself along with its first message.
        wnd = reinterpret_cast<CWnd*>(lparam);
        if (wnd != nullptr) wnd->Attach(window);
    }
    if (wnd == nullptr) return DefDlgProcA(window, message, wparam, lparam);
    return wnd->WindowProc(message, wparam, lparam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wparam, LPARAM lparam) {
    const CurrentMessage saved = current_;
    current_ = {message, wparam, lparam};
    LRESULT result = 0;
    bool handled = false;
    if (message == WM_COMMAND) {
        handled = OnCommand(wparam, lparam, &result);
    } else {
        handled = Dispatch(message, 0, 0, wparam, lparam, &result);
    }
    if (!handled) result = Default();
    current_ = saved;
    return result;
}

bool CWnd::OnCommand(WPARAM wparam, LPARAM, LRESULT* result) {
    *result = 0;
    return OnCmdMsg(LOWORD(wparam), HIWORD(wparam));
}

LRESULT CWnd::Default() {
    return DefDlgProcA(m_hWnd, current_.message, current_.wparam, current_.lparam);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wparam, LPARAM lparam) const {
    return SendMessageA(m_hWnd, message, wparam, lparam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wparam, LPARAM lparam) const {
    return PostMessageA(m_hWnd, message, wparam, lparam);
}

void CWnd::SetWindowText(const char* text) { SetWindowTextA(m_hWnd, text); }

int CWnd::GetWindowText(char* buffer, int capacity) const { return GetWindowTextA(m_hWnd, buffer, capacity); }

BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }

BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }

void CWnd::GetClientRect(RECT* rect) const { ::GetClientRect(m_hWnd, rect); }

void CWnd::CenterWindow() {
    RECT area;
    if (!GetWorkArea(&area)) return;
    RECT within = area;
    HWND owner = GetParent(m_hWnd);
    if (owner != nullptr && !IsIconic()) GetWindowRect(owner, &within);
    RECT self;
    if (!GetWindowRect(m_hWnd, &self)) return;
    const LONG width = self.right - self.left;
    const LONG height = self.bottom - self.top;
    LONG x = within.left + (within.right - within.left - width) / 2;
    LONG y = within.top + (within.bottom - within.top - height) / 2;
    // Kept inside the work area, its top-left corner first.
    if (x + width > area.right) x = area.right - width;
    if (y + height > area.bottom) y = area.bottom - height;
    if (x < area.left) x = area.left;
    if (y < area.top) y = area.top;
    MoveWindowTo(m_hWnd, x, y);
}

HICON CWnd::SetIcon(HICON icon, BOOL big) {
    return reinterpret_cast<HICON>(SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

CMenu* CWnd::GetSystemMenu(BOOL revert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, revert)); }

CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }

void CWnd::WinHelp(DWORD_PTR data, UINT command) {
    CWinApp* app = AfxGetApp();
    const char* path = app != nullptr ? app->m_pszHelpFilePath : "";
    if (command == HELP_QUIT) {
        WinHelpA(m_hWnd, path, command, data);
        return;
    }
    BeginWaitCursor();
    ReleaseCapture();
    const BOOL started = WinHelpA(m_hWnd, path, command, data);
    EndWaitCursor();
    if (!started) AfxMessageBox(AFX_IDP_FAILED_TO_LAUNCH_HELP);
}

void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnDestroy() { Default(); }

void CWnd::OnHelpInfo() {
    const bool modifier = (GetKeyState(VK_SHIFT) | GetKeyState(VK_CONTROL) | GetKeyState(VK_MENU)) < 0;
    if (modifier) return;
    CWinApp* app = AfxGetApp();
    CWnd* main = app != nullptr ? app->m_pMainWnd : nullptr;
    if (main != nullptr && main->m_hWnd != nullptr) main->SendMessage(WM_COMMAND, ID_HELP, 0);
}
