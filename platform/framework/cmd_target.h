// The base of everything that has an event table: windows and the application.
#pragma once

#include "platform/framework/event_table.h"

class CCmdTarget {
public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

    // The class's event table; every class with one overrides this.
    virtual const EventTable* GetEventTable() const { return &kEventTable; }

    // Runs the handler bound to (message, id, code); false when none is bound.
    bool Dispatch(UINT message, UINT id, UINT code, WPARAM wparam, LPARAM lparam, LRESULT* result);

    // Command routing: this target's table, then whoever it routes to.
    virtual bool OnCmdMsg(UINT id, UINT code);

    // Shows the wait cursor until the matching EndWaitCursor.
    void BeginWaitCursor();
    void EndWaitCursor();

    static const EventTable kEventTable;
};
