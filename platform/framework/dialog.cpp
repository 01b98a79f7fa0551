#include "platform/framework/dialog.h"

#include "platform/framework/data_exchange.h"
#include "platform/framework/resources.h"
#include "platform/framework/win_app.h"
#include "platform/window/window.h"

const EventEntry CDialog::kEntries[] = {
    MessageEntry<&CDialog::OnInitDialogMessage>(WM_INITDIALOG),
    MessageEntry<&CDialog::OnCommandHelp>(WM_COMMANDHELP),
    CommandEntry<&CDialog::OnOKCommand>(IDOK, BN_CLICKED),
    CommandEntry<&CDialog::OnCancelCommand>(IDCANCEL, BN_CLICKED),
};
const EventTable CDialog::kEventTable{&CWnd::kEventTable, CDialog::kEntries};

CDialog::CDialog(UINT template_id, CWnd* parent)
    : m_nIDHelpTemplate(template_id), m_nIDHelp(template_id), m_pParentWnd(parent) {}

CDialog::~CDialog() {
    if (m_hWnd != nullptr) TearDown();
}

BOOL CDialog::CreateModalWindow() {
    const DialogTemplate* dialog = FindDialogTemplate(m_nIDHelpTemplate);
    if (dialog == nullptr) return FALSE;
    // Without a parent of its own, a dialog is owned by the main window,
    // unless it is the main window.
    CWinApp* app = AfxGetApp();
    CWnd* owner = m_pParentWnd;
    if (owner == nullptr && app != nullptr && app->m_pMainWnd != this) owner = app->m_pMainWnd;
    owner_ = owner != nullptr ? owner->m_hWnd : nullptr;
    ended_ = false;
    result_ = -1;
    if (owner_ != nullptr) ::EnableWindow(owner_, FALSE);
    HWND window = CreateDialogFromTemplate(*dialog, owner_, &CWnd::StaticWindowProc, reinterpret_cast<LPARAM>(this));
    if (window == nullptr) {
        if (owner_ != nullptr) ::EnableWindow(owner_, TRUE);
        owner_ = nullptr;
        Detach();
        return FALSE;
    }
    ShowWindow(window, SW_SHOW);
    return TRUE;
}

int CDialog::RunModalWindow() {
    if (!ended_) RunModalLoop(m_hWnd);
    TearDown();
    return result_;
}

int CDialog::DoModal() {
    if (!CreateModalWindow()) return -1;
    return RunModalWindow();
}

void CDialog::TearDown() {
    // The owner comes back before this window goes, so that it takes the
    // activation rather than some other program's window.
    if (owner_ != nullptr) ::EnableWindow(owner_, TRUE);
    owner_ = nullptr;
    HWND window = m_hWnd;
    if (window != nullptr) {
        DestroyWindow(window);
        Detach();
    }
}

void CDialog::EndDialog(int result) {
    result_ = result;
    ended_ = true;
    if (m_hWnd == nullptr) return;
    // The run's end hands the input back at once, as the platform's does:
    // the owner takes it again and this window none, before the input
    // already read after what ended the run is handled (the run's loop hands
    // that on before it returns).
    if (owner_ != nullptr) ::EnableWindow(owner_, TRUE);
    ::ShowWindow(m_hWnd, SW_HIDE);
    EndModalLoop(m_hWnd, result);
}

LRESULT CDialog::OnInitDialogMessage(WPARAM, LPARAM) { return OnInitDialog(); }

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    // The Help button is shown only when someone handles its command.
    if (HWND help = ::GetDlgItem(m_hWnd, ID_HELP); help != nullptr) {
        CWinApp* app = AfxGetApp();
        const bool handled = GetEventTable()->Find(WM_COMMAND, ID_HELP, BN_CLICKED) != nullptr ||
                             (app != nullptr && app->GetEventTable()->Find(WM_COMMAND, ID_HELP, BN_CLICKED) != nullptr);
        ShowWindow(help, handled ? SW_SHOW : SW_HIDE);
    }
    CenterWindow();
    return TRUE;
}

void CDialog::OnOK() {
    UpdateData(TRUE);
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL save_and_validate) {
    CDataExchange exchange(this, save_and_validate);
    DoDataExchange(&exchange);
    return TRUE;
}

LRESULT CDialog::OnCommandHelp(WPARAM, LPARAM) {
    return m_nIDHelp != 0 ? static_cast<LRESULT>(HID_BASE_RESOURCE + m_nIDHelp) : 0;
}

bool CDialog::OnCmdMsg(UINT id, UINT code) {
    if (CWnd::OnCmdMsg(id, code)) return true;
    // Commands the dialog does not bind go to the application.
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->OnCmdMsg(id, code);
}

void DDX_Control(CDataExchange* exchange, int id, CWnd& control) {
    HWND item = ::GetDlgItem(exchange->m_pDlgWnd->m_hWnd, id);
    if (item == nullptr || control.m_hWnd == item) return;
    // A control object outlives its window when the dialog runs again.
    if (control.m_hWnd != nullptr) control.Detach();
    control.Attach(item);
}
