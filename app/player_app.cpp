/*
 * Installs the resources on construction, then runs the whole program inside one modal dialog.
 */
#include "app/player_app.h"

#include "app/main_dialog.h"
#include "res/resources.h"

const EventEntry CPlayerApp::kEntries[] = {
    CommandEntry<&CWinApp::OnHelp>(ID_HELP, BN_CLICKED),
};
const EventTable CPlayerApp::kEventTable{&CWinApp::kEventTable, CPlayerApp::kEntries};

CPlayerApp::CPlayerApp() : CWinApp(nullptr) { SetResources(&MorvaneResources()); }

CPlayerApp::~CPlayerApp() = default;

BOOL CPlayerApp::InitInstance() {
    Enable3dControlsStatic();
    CMainDialog dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    // The dialog is a local, so the pointer must not outlive it.
    m_pMainWnd = nullptr;
    // FALSE keeps the framework from starting a message loop.
    return FALSE;
}
