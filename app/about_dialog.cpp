#include "app/about_dialog.h"

#include "res/resource.h"

// The box binds nothing of its own: OK, Enter, Esc and the close box end it
// through the dialog's defaults.
const EventTable CAboutDialog::kEventTable{&CDialog::kEventTable, {}};

CAboutDialog::CAboutDialog() : CDialog(IDD_ABOUT) {}

CAboutDialog::~CAboutDialog() = default;

void CAboutDialog::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }
