// The program's entry: everything the framework does before and after the
// application's InitInstance. The program reads no command line: the window
// system gets the program's name alone.
#include <cstdio>
#include <string>

#include "platform/entry/program_path.h"
#ifndef _WIN32
#include "platform/entry/file_limit.h"
#include "platform/entry/standard_streams.h"
#endif
#include "platform/files/error_mode.h"
#include "platform/framework/wnd.h"
#include "platform/framework/win_app.h"
#include "platform/window/messages.h"
#include "platform/window/quit_signals.h"
#include "platform/window/window.h"

namespace {

// A quit asked from outside closes the main window as its close box does,
// which stops the sound before the process ends.
void CloseMainWindow() {
    CWinApp* app = AfxGetApp();
    CWnd* main = app != nullptr ? app->m_pMainWnd : nullptr;
    if (main != nullptr && main->m_hWnd != nullptr && IsWindow(main->m_hWnd)) SendMessageA(main->m_hWnd, WM_CLOSE, 0, 0);
}

}  // namespace

int main(int, char**) {
#ifndef _WIN32
    // Before anything opens a file of its own.
    OpenMissingStandardStreams();
#endif
    CWinApp* app = AfxGetApp();
    if (app == nullptr) return 1;
    // With no path the title stays empty and so does the help file's name,
    // and Help says that it failed: a bare ".HLP" would be looked up in
    // whatever directory the list shows.
    const std::string path = ProgramPath();
    if (!path.empty()) app->SetProgramPath(path);
#ifndef _WIN32
    std::size_t limit = 0;
    if (!MakeRoomForOpenFiles(&limit)) {
        std::fprintf(stderr, "%s: no more than %zu files may be open at once (ulimit -n); it needs %zu\n",
                     app->m_pszExeName, limit, fewest_open_files);
        return 1;
    }
#endif
    if (!InitWindowSystem(app->m_pszExeName)) {
        std::fprintf(stderr,
                     "%s: no display can be reached; start it from a desktop session, "
                     "or see README.md to see it under Xvfb\n",
                     app->m_pszExeName);
        return 1;
    }
    WatchQuitSignals(&CloseMainWindow);
    // A drive that is not ready fails quietly instead of asking the user.
    SetErrorMode(SEM_FAILCRITICALERRORS);
    if (!app->InitInstance()) return 0;
    return app->Run();
}
