// The list box control, for the window system's own use: the dialog builder
// creates it for a ListBox template control and routes LB_* messages to it.
//
// Contract (what the program relies on):
// - entries are byte strings, kept byte-exact; shown decoded (DisplayText);
// - LBS_SORT: sorted insertion, case-insensitive in the user's locale, a text
//   beginning with a space before any text beginning with "[", ties in a
//   fixed order;
// - extended selection by mouse and keyboard as the platform's list box;
//   notify(LBN_SELCHANGE) only after the user's own changes, never after
//   LB_SETSEL; notify(LBN_DBLCLK) on a double-click on an entry;
// - LB_GETCURSEL is the entry with the focus rectangle;
// - LB_DIR with DDL_DRIVES adds the drive entries of the drive table.
#pragma once

#include <functional>

#include "platform/base/types.h"

class QWidget;

namespace list_box {

using Notify = std::function<void(WORD code)>;

// Creates the control as a child of parent, with the template's list styles.
QWidget* Create(QWidget* parent, DWORD style, Notify notify);

// Handles the LB_* messages for a control made by Create.
LRESULT HandleMessage(QWidget* list, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace list_box
