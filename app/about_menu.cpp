// The About entry of the main window's system menu, and its command.
#include "app/about_dialog.h"
#include "app/main_dialog.h"
#include "platform/framework/byte_string.h"
#include "platform/framework/menu.h"
#include "platform/window/menu.h"
#include "res/resource.h"

void CMainDialog::AddAboutMenuEntry() {
    CMenu* pSysMenu = GetSystemMenu(FALSE);
    if (pSysMenu == nullptr) return;
    CString strAboutMenu;
    strAboutMenu.LoadString(IDS_ABOUT_MENU);
    // Leaving before the separator keeps an empty text from adding a separator with no entry
    // beneath it.
    if (strAboutMenu.IsEmpty()) return;
    pSysMenu->AppendMenu(MF_SEPARATOR);
    pSysMenu->AppendMenu(MF_STRING, IDM_ABOUT, strAboutMenu);
}

void CMainDialog::OnSysCommand(UINT nID, LPARAM lParam) {
    // The system uses the low four bits of a WM_SYSCOMMAND id, so they are masked off; IDM_ABOUT
    // must have them clear to match.
    if ((nID & 0xFFF0) == IDM_ABOUT) {
        CAboutDialog dlgAbout;
        dlgAbout.DoModal();
        return;
    }
    CDialog::OnSysCommand(nID, lParam);
}
