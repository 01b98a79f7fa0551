// CAboutDialog: the About box, opened from the system menu.
#pragma once

#include "platform/framework/dialog.h"

class CAboutDialog : public CDialog {
public:
    CAboutDialog();
    ~CAboutDialog() override;

    const EventTable* GetEventTable() const override { return &kEventTable; }
    void DoDataExchange(CDataExchange* pDX) override;

    static const EventTable kEventTable;
};
