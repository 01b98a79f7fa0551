// CPlayerApp: the application. It runs the main window and ends.
#pragma once

#include "platform/framework/win_app.h"

class CPlayerApp : public CWinApp {
public:
    CPlayerApp();
    ~CPlayerApp() override;

    const EventTable* GetEventTable() const override { return &kEventTable; }
    BOOL InitInstance() override;

    static const EventEntry kEntries[];
    static const EventTable kEventTable;
};
