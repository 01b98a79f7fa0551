// What assistive tools read of a push button, and what they may do with it.
// Inside the window system only.
#pragma once

class QAccessibleInterface;
class QObject;

namespace window_system {

// Qt's own account of the button, except that its actions (press it, give
// it the focus) do nothing while the user's input may not reach it
// (TakesUserInput): a reader pressed the main window's Exit under an open
// About box, and the program went on without its window. Null for any
// other object, and while Qt's own object is being made.
QAccessibleInterface* MakeAccessibleButton(QObject* object);

}  // namespace window_system
