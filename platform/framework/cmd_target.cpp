/*
 * Routes messages to handlers through the object's event table; when no entry matches, Dispatch
 * returns false and leaves result untouched.
 */
#include "platform/framework/cmd_target.h"

#include "platform/window/window.h"

const EventTable CCmdTarget::kEventTable{nullptr, {}};

bool CCmdTarget::Dispatch(UINT message, UINT id, UINT code, WPARAM wparam, LPARAM lparam, LRESULT* result) {
    const EventEntry* entry = GetEventTable()->Find(message, id, code);
    if (entry == nullptr) return false;
    *result = entry->invoke(this, wparam, lparam);
    return true;
}

bool CCmdTarget::OnCmdMsg(UINT id, UINT code) {
    LRESULT ignored = 0;
    // Id and code are cut to 16 bits each when packed, while the lookup gets them whole.
    return Dispatch(WM_COMMAND, id, code, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(code)), 0, &ignored);
}

void CCmdTarget::BeginWaitCursor() { ::BeginWaitCursor(); }
void CCmdTarget::EndWaitCursor() { ::EndWaitCursor(); }
