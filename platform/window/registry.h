// The window system's own record of its windows, keyed by HWND. Inside the
// window system only: this header names Qt types.
//
// Handles are numbers from a counter that never goes back, so the handle of
// a destroyed window never names another one, even while posted messages
// for it are still on their way.
//
// Threads: everything here is for the window thread, except IsLive, which
// any thread may ask (PostMessageA does).
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "platform/base/types.h"
#include "platform/window/window.h"

class QEventLoop;

namespace window_system {

enum class Kind { Dialog, Button, Static, ListBox };

struct Window {
    HWND handle = nullptr;
    Kind kind = Kind::Dialog;
    QPointer<QWidget> widget;
    DWORD style = 0;
    int id = 0;
    // The text as the program gave it, byte for byte.
    std::string text;

    // Controls: the dialog they sit on; for a value field, the static that
    // captions it, as assistive tools are told.
    HWND parent = nullptr;
    HWND caption = nullptr;

    // Dialogs.
    HWND owner = nullptr;
    WNDPROC proc = nullptr;
    std::vector<HWND> controls;  // template order, which is the tab order
    bool enabled = true;         // a disabled dialog takes no input but keeps its look
    QEventLoop* modal_loop = nullptr;
    bool modal_ended = false;
    int modal_result = 0;
    HICON icon_big = nullptr;
    HICON icon_small = nullptr;
    HMENU__* system_menu = nullptr;
    HDC paint_dc = nullptr;  // between BeginPaint and EndPaint
};

class Registry {
public:
    Window& Add(Kind kind, QWidget* widget);
    // Forgets the window; its handle stays dead for good.
    void Remove(HWND handle);
    Window* Find(HWND handle);
    Window* FindDialog(HWND handle);
    // The window record of a widget of ours, or of its nearest ancestor in
    // the same top-level window.
    Window* FindByWidget(const QWidget* widget);
    bool IsLive(HWND handle) const;  // any thread
    std::vector<HWND> OwnedBy(HWND owner) const;

private:
    std::unordered_map<HWND, std::unique_ptr<Window>> windows_;
    std::unordered_map<const QWidget*, HWND> by_widget_;
    std::uintptr_t next_handle_ = 0x10000;
    mutable std::mutex live_mutex_;
    std::unordered_set<HWND> live_;
};

// The registry of the running window system; null before InitWindowSystem.
Registry* Windows();

// Handles the message as the dialog procedure would; null proc → DefDlgProcA.
LRESULT Deliver(Window& window, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace window_system
