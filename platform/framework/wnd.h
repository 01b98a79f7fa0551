// CWnd: a framework object attached to a window of the window system.
//
// Every message of an attached window comes to WindowProc on the window
// thread: the event tables of the object's class chain first, then the
// default handling (DefDlgProcA through Default()). A command (WM_COMMAND)
// that no table of the window binds is routed on: dialogs route it to the
// application, which is how ID_HELP reaches CWinApp::OnHelp.
#pragma once

#include "platform/framework/cmd_target.h"

class CMenu;

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    ~CWnd() override;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }

    // The framework object attached to a window, or null.
    static CWnd* FromHandle(HWND window);
    void Attach(HWND window);
    HWND Detach();

    // The procedure the window system calls for attached windows.
    static LRESULT StaticWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
    virtual LRESULT WindowProc(UINT message, WPARAM wparam, LPARAM lparam);
    // The default handling of the message being dispatched now.
    LRESULT Default();

    LRESULT SendMessage(UINT message, WPARAM wparam = 0, LPARAM lparam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wparam = 0, LPARAM lparam = 0) const;
    void SetWindowText(const char* text);
    int GetWindowText(char* buffer, int capacity) const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsIconic() const;
    void GetClientRect(RECT* rect) const;
    void CenterWindow();
    HICON SetIcon(HICON icon, BOOL big);
    CMenu* GetSystemMenu(BOOL revert) const;
    CWnd* GetDlgItem(int id) const;
    // Calls the help viewer with the application's help file; shows the
    // framework's failure box when it cannot start.
    void WinHelp(DWORD_PTR data, UINT command);

protected:
    // Handlers of the framework's own defaults.
    void OnSysCommand(UINT id, LPARAM lparam);
    void OnPaint();
    void OnDestroy();
    // F1: asks the application for help unless Shift, Ctrl or Alt is held.
    void OnHelpInfo();

    bool OnCommand(WPARAM wparam, LPARAM lparam, LRESULT* result);

    const EventTable* GetEventTable() const override { return &kEventTable; }
    static const EventEntry kEntries[];
    static const EventTable kEventTable;

private:
    struct CurrentMessage {
        UINT message = 0;
        WPARAM wparam = 0;
        LPARAM lparam = 0;
    };
    CurrentMessage current_;
};
