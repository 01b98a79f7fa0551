// Dialog data exchange: binds control objects to the dialog's controls.
#pragma once

#include "platform/base/types.h"

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL save_and_validate) : m_pDlgWnd(dialog), m_bSaveAndValidate(save_and_validate) {}
    CWnd* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
};

// Attaches `control` to the dialog's control `id` of the window now built.
void DDX_Control(CDataExchange* exchange, int id, CWnd& control);
