#include "platform/help/help.h"

#include <QApplication>
#include <QThread>

#include "platform/help/help_window.h"

namespace {

// The help windows live in the application's widget tree, one per owner; a
// closed one is hidden until its deferred deletion and no longer counts.
HelpWindow* FindHelpWindow(HWND owner) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = dynamic_cast<HelpWindow*>(widget);
        if (window != nullptr && window->Owner() == owner && window->isVisible()) return window;
    }
    return nullptr;
}

bool OnGuiThread() {
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    return application != nullptr && QThread::currentThread() == application->thread();
}

BOOL OpenContext(HWND owner, const char* help_file, DWORD_PTR context) {
    HelpFileOrFault read = ReadHelpFile(help_file);
    auto* file = std::get_if<HelpFile>(&read);
    if (file == nullptr || file->Find(context) == nullptr) return FALSE;
    HelpWindow* window = FindHelpWindow(owner);
    const bool created = window == nullptr;
    if (created) window = new HelpWindow(owner);
    if (window->ShowTopic(std::move(*file), context)) return TRUE;
    if (created) delete window;
    return FALSE;
}

BOOL Quit(HWND owner) {
    if (HelpWindow* window = FindHelpWindow(owner)) window->close();
    return TRUE;
}

}  // namespace

BOOL WinHelpA(HWND window, const char* help_file, UINT command, DWORD_PTR data) {
    if (!OnGuiThread()) return FALSE;
    try {
        switch (command) {
        case HELP_CONTEXT: return OpenContext(window, help_file, data);
        case HELP_QUIT: return Quit(window);
        default: return FALSE;
        }
    } catch (...) {
        return FALSE;
    }
}
