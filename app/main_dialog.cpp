/*
 * Routes the main window's messages and button commands to their handlers, and does its start-up,
 * icon painting and help shutdown. The table chains to CDialog's, and the overrides here call the
 * base class for the ordinary work. The icon loaded in the constructor serves the title bar, the
 * minimized painting and the drag cursor alike.
 */
#include "app/main_dialog.h"

#include "platform/framework/data_exchange.h"
#include "platform/framework/paint_dc.h"
#include "platform/framework/resources.h"
#include "platform/framework/win_app.h"
#include "platform/help/help.h"
#include "platform/window/window.h"
#include "res/resource.h"

const EventEntry CMainDialog::kEntries[] = {
    MessageEntry<&CMainDialog::OnMciNotify>(MM_MCINOTIFY),
    MessageEntry<&CMainDialog::OnSysCommand>(WM_SYSCOMMAND),
    MessageEntry<&CMainDialog::OnDestroy>(WM_DESTROY),
    MessageEntry<&CMainDialog::OnPaint>(WM_PAINT),
    MessageEntry<&CMainDialog::OnQueryDragIcon>(WM_QUERYDRAGICON),
    CommandEntry<&CMainDialog::OnSelChangeFileList>(IDC_FILE_LIST, LBN_SELCHANGE),
    CommandEntry<&CMainDialog::OnDblClkFileList>(IDC_FILE_LIST, LBN_DBLCLK),
    CommandEntry<&CMainDialog::OnPlay>(IDC_PLAY, BN_CLICKED),
    CommandEntry<&CMainDialog::OnAll>(IDC_ALL, BN_CLICKED),
    CommandEntry<&CMainDialog::OnClear>(IDC_CLEAR, BN_CLICKED),
};
const EventTable CMainDialog::kEventTable{&CDialog::kEventTable, CMainDialog::kEntries};

CMainDialog::CMainDialog(CWnd* pParent) : CDialog(IDD_MAIN, pParent) {
    m_hIcon = LoadIconA(IDI_APP);
    m_wDeviceID = 0;
}

CMainDialog::~CMainDialog() = default;

void CMainDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PLAY, m_btnPlay);
    DDX_Control(pDX, IDC_PLAY_FILE, m_stcPlayFile);
    DDX_Control(pDX, IDC_DIRECTORY, m_stcDirectory);
    DDX_Control(pDX, IDC_FILE_LIST, m_lstFiles);
}

BOOL CMainDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    AddAboutMenuEntry();
    // TRUE sets the large icon and FALSE the small one; both share one handle.
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    FillFileList();
    m_bPlaying = FALSE;
    return TRUE;
}

void CMainDialog::OnPaint() {
    // Only a minimized window draws its own icon; otherwise the base paints.
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    const int cxIcon = GetSystemMetrics(SM_CXICON);
    const int cyIcon = GetSystemMetrics(SM_CYICON);
    RECT rect;
    GetClientRect(&rect);
    // Adding one before halving rounds an odd gap up: a client width of 35 and an icon of 32 give
    // (3 + 1) / 2 = 2, while a width of 36 also gives 2.
    const int x = (rect.right - rect.left - cxIcon + 1) / 2;
    const int y = (rect.bottom - rect.top - cyIcon + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CMainDialog::OnQueryDragIcon() { return m_hIcon; }

void CMainDialog::OnDestroy() {
    // The help viewer is told to quit before the base handles the destruction, while the window
    // handle still exists.
    WinHelp(0, HELP_QUIT);
    CDialog::OnDestroy();
}
