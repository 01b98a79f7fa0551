// CWinApp: the one application object.
//
// Exactly one exists, a global object constructed before the entry runs. The
// entry (platform/entry) starts the window system, derives the title and the
// help file path from the program file, calls InitInstance and ends the
// process when it returns (running no loop of its own when it returns FALSE).
#pragma once

#include <string>

#include "platform/framework/cmd_target.h"

class CWnd;

inline constexpr UINT ID_HELP = 57670;

class CWinApp : public CCmdTarget {
public:
    // The application name is derived from the program file when null.
    explicit CWinApp(const char* app_name = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    // Runs the application's message loop; returns the exit code.
    virtual int Run();

    // Sets the title and the help file path from the program file's path:
    // the title is its name without extension, the help file the path with
    // its extension replaced by ".HLP" (appended when it has none).
    void SetProgramPath(const std::string& program_path);

    // The help command: asks the window with the focus, then its parents, for
    // a help context and opens the help file there.
    void OnHelp();

    CWnd* m_pMainWnd = nullptr;
    const char* m_pszAppName = "";
    const char* m_pszExeName = "";
    const char* m_pszHelpFilePath = "";

    const EventTable* GetEventTable() const override { return &kEventTable; }
    static const EventTable kEventTable;

private:
    std::string app_name_;
    std::string exe_name_;
    std::string help_path_;
};

CWinApp* AfxGetApp();

// A message box with the text alone: the application's title as caption, the
// exclamation icon and one OK button, owned by the window in front (the main
// window, or the dialog running over it).
int AfxMessageBox(const char* text, UINT type = 0);
int AfxMessageBox(UINT string_id, UINT type = 0);

// Asks for the three-dimensional look of dialog controls. The toolkit draws
// its controls with their own look, so there is nothing to switch on; the
// answer is always FALSE (nothing was changed).
BOOL Enable3dControlsStatic();
