// The LB_* messages of the list box. Every message that reads or changes
// entries by index first settles the entries added since the last one.
#include "platform/window/list_box/list_box.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "platform/files/drives.h"
#include "platform/window/list_box/list_box_view.h"
#include "platform/window/messages.h"

namespace list_box {
namespace {

bool InRange(ListBoxView& list, LPARAM index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.count();
}

LRESULT NotBuilt(const char* what) {
    std::fprintf(stderr, "list box: %s is not built; answered LB_ERR\n", what);
    return LB_ERR;
}

LRESULT AddString(ListBoxView& list, LPARAM text) {
    if (text == 0) return LB_ERR;
    return static_cast<LRESULT>(list.AddEntry(reinterpret_cast<const char*>(text)));
}

// Only the drive entries are built: DDL_DRIVES | DDL_EXCLUSIVE, whose pattern
// does not apply to drives. Returns the index of the last entry added.
LRESULT Dir(ListBoxView& list, WPARAM attributes) {
    if (attributes != (DDL_DRIVES | DDL_EXCLUSIVE)) return NotBuilt("LB_DIR for files and directories");
    LRESULT last = LB_ERR;
    for (char letter : DriveLetters()) {
        last = static_cast<LRESULT>(list.AddEntry(std::string("[-") + letter + "-]"));
    }
    return last;
}

// The caller's buffer holds MAX_PATH bytes with the terminator: at most
// MAX_PATH - 1 bytes of the text are copied. Returns the bytes copied.
LRESULT GetText(ListBoxView& list, WPARAM index, LPARAM buffer) {
    list.Settle();
    if (buffer == 0 || !InRange(list, static_cast<LPARAM>(index))) return LB_ERR;
    const std::string_view text = list.text(index);
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(MAX_PATH - 1));
    char* out = reinterpret_cast<char*>(buffer);
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
    return static_cast<LRESULT>(length);
}

LRESULT GetTextLength(ListBoxView& list, WPARAM index) {
    list.Settle();
    if (!InRange(list, static_cast<LPARAM>(index))) return LB_ERR;
    return static_cast<LRESULT>(list.text(index).size());
}

LRESULT SetSel(ListBoxView& list, WPARAM select, LPARAM index) {
    if (!list.extended_selection()) return LB_ERR;
    list.Settle();
    if (index == -1) {
        list.selection().SetAll(select != 0);
    } else if (InRange(list, index)) {
        list.selection().Set(static_cast<std::size_t>(index), select != 0);
    } else {
        return LB_ERR;
    }
    list.SelectionChangedByProgram();
    return LB_OKAY;
}

LRESULT GetSel(ListBoxView& list, WPARAM index) {
    list.Settle();
    if (!InRange(list, static_cast<LPARAM>(index))) return LB_ERR;
    return list.selection().IsSelected(index) ? 1 : 0;
}

LRESULT GetSelItems(ListBoxView& list, WPARAM capacity, LPARAM buffer) {
    if (!list.extended_selection()) return LB_ERR;
    if (capacity > 0 && buffer == 0) return LB_ERR;
    list.Settle();
    return static_cast<LRESULT>(list.selection().Collect(reinterpret_cast<int*>(buffer), capacity));
}

// In an extended-selection list, the entry with the focus rectangle; in a
// single-selection list, the selected entry.
LRESULT GetCurSel(ListBoxView& list) {
    list.Settle();
    Selection& selection = list.selection();
    if (!list.extended_selection()) {
        int index = 0;
        return selection.Collect(&index, 1) == 1 ? index : LB_ERR;
    }
    return selection.caret >= 0 ? selection.caret : LB_ERR;
}

LRESULT SetCaretIndex(ListBoxView& list, WPARAM index, LPARAM partly_visible_is_enough) {
    list.Settle();
    if (!InRange(list, static_cast<LPARAM>(index))) return LB_ERR;
    list.SetCaret(static_cast<int>(index), partly_visible_is_enough != 0);
    return LB_OKAY;
}

LRESULT Handle(ListBoxView& list, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case LB_ADDSTRING: return AddString(list, lparam);
        case LB_RESETCONTENT: list.ResetContent(); return LB_OKAY;
        case LB_GETCOUNT: return static_cast<LRESULT>(list.count());
        case LB_DIR: return Dir(list, wparam);
        case LB_GETTEXT: return GetText(list, wparam, lparam);
        case LB_GETTEXTLEN: return GetTextLength(list, wparam);
        case LB_SETSEL: return SetSel(list, wparam, lparam);
        case LB_GETSEL: return GetSel(list, wparam);
        case LB_GETSELCOUNT:
            if (!list.extended_selection()) return LB_ERR;
            list.Settle();
            return static_cast<LRESULT>(list.selection().Count());
        case LB_GETSELITEMS: return GetSelItems(list, wparam, lparam);
        case LB_GETCURSEL: return GetCurSel(list);
        case LB_GETCARETINDEX: list.Settle(); return list.selection().caret >= 0 ? list.selection().caret : LB_ERR;
        case LB_SETCARETINDEX: return SetCaretIndex(list, wparam, lparam);
        case LB_GETTOPINDEX: return static_cast<LRESULT>(list.TopIndex());
        default: {
            char what[64];
            std::snprintf(what, sizeof what, "list box message 0x%X", message);
            return NotBuilt(what);
        }
    }
}

}  // namespace

QWidget* Create(QWidget* parent, DWORD style, Notify notify, InputGate takes_input) {
    try {
        return new ListBoxView(parent, style, std::move(notify), std::move(takes_input));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

LRESULT HandleMessage(QWidget* widget, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* list = qobject_cast<ListBoxView*>(widget);
    if (list == nullptr) return LB_ERR;
    try {
        return Handle(*list, message, wparam, lparam);
    } catch (const std::bad_alloc&) {
        return LB_ERRSPACE;
    } catch (...) {
        std::fprintf(stderr, "list box: message 0x%X failed\n", message);
        return LB_ERR;
    }
}

}  // namespace list_box
