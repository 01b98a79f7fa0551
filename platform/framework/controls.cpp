#include "platform/framework/controls.h"

namespace {

int AsInt(LRESULT result) { return static_cast<int>(result); }

}  // namespace

void CListBox::ResetContent() { SendMessage(LB_RESETCONTENT); }

int CListBox::AddString(const char* text) {
    return AsInt(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}

int CListBox::GetCount() const { return AsInt(SendMessage(LB_GETCOUNT)); }

int CListBox::Dir(UINT attributes, const char* wildcard) {
    return AsInt(SendMessage(LB_DIR, attributes, reinterpret_cast<LPARAM>(wildcard)));
}

int CListBox::GetSelItems(int max_items, int* items) const {
    return AsInt(SendMessage(LB_GETSELITEMS, static_cast<WPARAM>(max_items), reinterpret_cast<LPARAM>(items)));
}

int CListBox::GetText(int index, char* buffer) const {
    return AsInt(SendMessage(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
}

int CListBox::GetTextLen(int index) const { return AsInt(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(index))); }

int CListBox::SetSel(int index, BOOL select) {
    return AsInt(SendMessage(LB_SETSEL, static_cast<WPARAM>(select), static_cast<LPARAM>(index)));
}

int CListBox::GetSel(int index) const { return AsInt(SendMessage(LB_GETSEL, static_cast<WPARAM>(index))); }

int CListBox::GetSelCount() const { return AsInt(SendMessage(LB_GETSELCOUNT)); }

int CListBox::GetCurSel() const { return AsInt(SendMessage(LB_GETCURSEL)); }
