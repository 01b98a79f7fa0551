// Linked only while the list box control has not landed: a dialog with a
// list then fails to build, and the tests that need a list skip.
#include "platform/window/list_box/list_box.h"
#include "platform/window/messages.h"

namespace list_box {

QWidget* Create(QWidget*, DWORD, Notify) { return nullptr; }

LRESULT HandleMessage(QWidget*, UINT, WPARAM, LPARAM) { return LB_ERR; }

}  // namespace list_box
