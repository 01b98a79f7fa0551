// The list box control, for the window system's own use: the dialog builder
// creates it for a ListBox template control and routes LB_* messages to it.
//
// Contract (what the program relies on):
// - entries are byte strings, kept byte-exact; shown decoded (DisplayText);
// - LBS_SORT: sorted insertion, case-insensitive in the user's locale
//   (LC_ALL, LC_COLLATE, LANG, read when the control is created), a text
//   beginning with a space before any text beginning with "[", ties in a
//   fixed order (entry_order.h);
// - extended selection by mouse and keyboard as the platform's list box
//   (list_box_gestures.cpp); without LBS_EXTENDEDSEL, single selection;
// - with LBS_NOTIFY: notify(LBN_SELCHANGE) once per gesture of the user's
//   that changed the selection (a mouse gesture on its release, a key on its
//   press), never after LB_SETSEL or LB_RESETCONTENT; notify(LBN_DBLCLK) on
//   a double-click on an entry, after the selection notice of its press;
// - LB_GETCURSEL is the entry with the focus rectangle (the caret), LB_ERR
//   while there is none: after LB_RESETCONTENT until the user acts, the
//   list gains the focus (caret to entry 0) or LB_SETCARETINDEX;
// - LB_SETSEL (wParam TRUE/FALSE, lParam index, -1 for all) moves no caret;
// - LB_GETSELITEMS (wParam capacity, lParam int*) writes at most capacity
//   indices in ascending order and returns how many it wrote;
// - LB_GETTEXT (wParam index, lParam char*) copies at most MAX_PATH - 1
//   bytes and a terminator, and returns the bytes copied; LB_GETTEXTLEN
//   gives the whole length;
// - LB_ADDSTRING returns the index the entry has when it returns;
// - LB_DIR is built for DDL_DRIVES | DDL_EXCLUSIVE only: one "[-x-]" per
//   drive of the drive table; it returns the last one's index, or LB_ERR
//   when there is no drive. Other flags, and messages not listed in
//   messages.h, print a line to stderr and answer LB_ERR.
// - a change of the selection or the caret from outside the list's own
//   gestures (an assistive tool's, through Qt's item selection) is the
//   user's input: taken as a gesture with its notice while takes_input says
//   yes, undone without a notice while it says no.
// - Errors: LB_ERR for a bad index or null buffer, LB_ERRSPACE when memory
//   runs out. Nothing throws.
// - Styles honoured: LBS_NOTIFY, LBS_SORT, LBS_EXTENDEDSEL,
//   LBS_DISABLENOSCROLL (the bar is always shown, disabled while not
//   needed), WS_VSCROLL, WS_BORDER (a sunken frame), WS_TABSTOP (focus by
//   Tab). The height is always the one given, as with LBS_NOINTEGRALHEIGHT.
//   Position, visibility and the font are the window system's.
//
// Thread: the window thread only. Messages are cheap: entries added one by
// one are merged once, before the next read or the next event.
#pragma once

#include <functional>

#include "platform/base/types.h"

class QWidget;

namespace list_box {

using Notify = std::function<void(WORD code)>;
// Whether the user's input may reach the control now; empty for always.
using InputGate = std::function<bool(const QWidget& control)>;

// Creates the control as a child of parent, with the template's list styles.
// Returns null when memory runs out.
QWidget* Create(QWidget* parent, DWORD style, Notify notify, InputGate takes_input = {});

// Handles the LB_* messages for a control made by Create; LB_ERR for any
// other widget.
LRESULT HandleMessage(QWidget* list, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace list_box
