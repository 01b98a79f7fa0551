// The list's entries on the screen, on the Linux window system: read from
// the list's Qt view (the dialog has one list box).
#include <QApplication>
#include <QListView>

#include "tests/wine/scenarios/list_geometry.h"

namespace {

QListView* FindList() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        if (auto* view = top->findChild<QListView*>()) return view;
    }
    return nullptr;
}

}  // namespace

std::string ListGeometryJson(void*) {
    QListView* view = FindList();
    if (view == nullptr) return "{}";
    QWidget* port = view->viewport();
    const int count = view->model()->rowCount();
    std::string rows;
    int top = -1;
    for (int row = 0; row < count; ++row) {
        const QRect rect = view->visualRect(view->model()->index(row, 0));
        if (rect.top() < 0 || rect.bottom() >= port->height()) continue;
        if (top < 0) top = row;
        const QPoint centre = port->mapToGlobal(rect.center());
        AppendRow(rows, row, centre.x(), centre.y());
    }
    const QPoint below = port->mapToGlobal(QPoint(port->width() / 2, port->height() + 20));
    return "{\"top\":" + std::to_string(top) + ",\"rows\":[" + rows + "],\"below\":[" + std::to_string(below.x()) +
           "," + std::to_string(below.y()) + "]}";
}
