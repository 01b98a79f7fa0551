// CMenu: a framework object over a menu of the window system.
#pragma once

#include "platform/base/types.h"

class CMenu {
public:
    HMENU m_hMenu = nullptr;

    // The object for a menu handle; the same object for the same handle, kept
    // as long as the program runs (menus here are few and never freed).
    static CMenu* FromHandle(HMENU menu);

    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, const char* text = nullptr);
    int GetMenuItemCount() const;
    UINT GetMenuItemID(int position) const;
};
