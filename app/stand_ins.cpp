// Stand-ins for the handlers that the playback room defines.
// They are weak, so the real definitions replace them as they land; each
// keeps what the window already delivers (Exit still ends the run).
#include "app/main_dialog.h"

#define STAND_IN __attribute__((weak))

STAND_IN void CMainDialog::TogglePlay(const char*) {}
STAND_IN void CMainDialog::StopPlayback() {}
STAND_IN void CMainDialog::PlayNext() {}
STAND_IN void CMainDialog::OnCancel() { CDialog::OnCancel(); }
STAND_IN LRESULT CMainDialog::OnMciNotify(WPARAM, LPARAM) { return 0; }
STAND_IN void CMainDialog::OnPlay() {}
