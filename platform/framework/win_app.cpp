#include "platform/framework/win_app.h"

#include <vector>

#include "platform/framework/dialog.h"
#include "platform/framework/framework_strings.h"
#include "platform/framework/resources.h"
#include "platform/help/help.h"
#include "platform/window/message_box.h"
#include "platform/window/window.h"

namespace {

CWinApp*& TheApp() {
    static CWinApp* app = nullptr;
    return app;
}

// Where a path's components end: the system's separators.
#ifdef _WIN32
constexpr const char* kSeparators = "\\/";
#else
constexpr const char* kSeparators = "/";
#endif

// The last path component's extension starts at its last dot; a dot in a
// directory name is never taken for one.
std::string::size_type ExtensionStart(const std::string& path) {
    const auto slash = path.find_last_of(kSeparators);
    const auto name_start = slash == std::string::npos ? 0 : slash + 1;
    const auto dot = path.rfind('.');
    if (dot == std::string::npos || dot < name_start || dot == name_start) return std::string::npos;
    return dot;
}

}  // namespace

const EventTable CWinApp::kEventTable{&CCmdTarget::kEventTable, {}};

CWinApp::CWinApp(const char* app_name) {
    if (app_name != nullptr) app_name_ = app_name;
    m_pszAppName = app_name_.c_str();
    TheApp() = this;
}

CWinApp::~CWinApp() {
    if (TheApp() == this) TheApp() = nullptr;
}

CWinApp* AfxGetApp() { return TheApp(); }

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run() {
    // Without a main window there is nothing to wait for.
    if (m_pMainWnd == nullptr || m_pMainWnd->m_hWnd == nullptr) return 0;
    return RunModalLoop(m_pMainWnd->m_hWnd);
}

void CWinApp::SetProgramPath(const std::string& program_path) {
    const auto slash = program_path.find_last_of(kSeparators);
    const std::string file = slash == std::string::npos ? program_path : program_path.substr(slash + 1);
    const auto dot = ExtensionStart(program_path);
    exe_name_ = dot == std::string::npos ? file : file.substr(0, file.size() - (program_path.size() - dot));
    help_path_ = (dot == std::string::npos ? program_path : program_path.substr(0, dot)) + ".HLP";
    if (const char* title = FindString(AFX_IDS_APP_TITLE); title != nullptr && app_name_.empty()) {
        app_name_ = title;
    } else if (app_name_.empty()) {
        app_name_ = exe_name_;
    }
    m_pszAppName = app_name_.c_str();
    m_pszExeName = exe_name_.c_str();
    m_pszHelpFilePath = help_path_.c_str();
}

void CWinApp::OnHelp() {
    DWORD_PTR context = 0;
    for (HWND window = GetFocus(); window != nullptr && context == 0; window = GetParent(window)) {
        context = static_cast<DWORD_PTR>(SendMessageA(window, WM_COMMANDHELP, 0, 0));
    }
    CWnd* main = m_pMainWnd;
    if (main == nullptr || main->m_hWnd == nullptr) return;
    if (context == 0) context = static_cast<DWORD_PTR>(main->SendMessage(WM_COMMANDHELP, 0, 0));
    main->WinHelp(context, HELP_CONTEXT);
}

namespace {

// The window a message box belongs to: the innermost enabled top-level window
// of the program, which is the dialog in front of the main window if one runs.
HWND MessageBoxOwner() {
    CWinApp* app = AfxGetApp();
    HWND main = app != nullptr && app->m_pMainWnd != nullptr ? app->m_pMainWnd->m_hWnd : nullptr;
    HWND active = GetActiveWindow();
    if (active != nullptr && IsWindowEnabled(active)) return active;
    return main;
}

}  // namespace

int AfxMessageBox(const char* text, UINT type) {
    if ((type & 0xF0) == 0) type |= MB_ICONEXCLAMATION;
    CWinApp* app = AfxGetApp();
    const char* caption = app != nullptr ? app->m_pszAppName : "";
    return MessageBoxA(MessageBoxOwner(), text, caption, type);
}

int AfxMessageBox(UINT string_id, UINT type) {
    const char* text = FindString(string_id);
    return AfxMessageBox(text != nullptr ? text : "", type);
}

BOOL Enable3dControlsStatic() { return FALSE; }
