// Control classes: thin framework objects over the dialog's controls, bound
// with DDX_Control. Each operation is a message sent to the control.
#pragma once

#include "platform/framework/wnd.h"

class CButton : public CWnd {};

class CStatic : public CWnd {};

class CListBox : public CWnd {
public:
    void ResetContent();
    int AddString(const char* text);
    int GetCount() const;
    // Adds entries chosen by attributes and pattern (DDL_DRIVES: the drives).
    int Dir(UINT attributes, const char* wildcard);
    // Writes at most max_items selected indices, ascending; returns how many.
    int GetSelItems(int max_items, int* items) const;
    // Copies the entry's text with its terminator into a MAX_PATH buffer.
    int GetText(int index, char* buffer) const;
    int GetTextLen(int index) const;
    int SetSel(int index, BOOL select = TRUE);
    int GetSel(int index) const;
    int GetSelCount() const;
    // The entry with the focus rectangle, or LB_ERR.
    int GetCurSel() const;
};
