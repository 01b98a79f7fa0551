// What assistive tools read of a list box: Qt's own accessible table for its
// view, entries, selection and focus as Qt reports them, except that a list
// that lets several entries be selected says so (multi-selectable), which
// Qt's table leaves out. Window thread only.
#pragma once

class QAccessibleInterface;
class QObject;

namespace list_box {

// For an accessible factory: the accessible object of a list box's view,
// null for any other object. Qt's cache owns what is returned.
QAccessibleInterface* MakeAccessibleList(QObject* object);

}  // namespace list_box
