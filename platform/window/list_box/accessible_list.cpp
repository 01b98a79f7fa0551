#include "platform/window/list_box/accessible_list.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QPointer>

#include "platform/window/list_box/list_box_view.h"

namespace list_box {
namespace {

// Set while Qt makes its own table for a view: the factory then stands aside.
bool making_qt_table = false;

// Qt's table answers everything; only the state gains what the selection
// mode allows. The table stays in Qt's cache under its own id, so that the
// cells it made keep theirs; it goes when this does.
class AccessibleList final : public QAccessibleInterface {
public:
    AccessibleList(ListBoxView* view, QAccessibleInterface* table)
        : view_(view), table_(table), table_id_(QAccessible::uniqueId(table)) {}
    ~AccessibleList() override { QAccessible::deleteAccessibleInterface(table_id_); }

    bool isValid() const override { return !view_.isNull() && table_->isValid(); }
    QObject* object() const override { return view_.data(); }
    QWindow* window() const override { return table_->window(); }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        return table_->relations(match);
    }
    QAccessibleInterface* focusChild() const override { return table_->focusChild(); }
    QAccessibleInterface* childAt(int x, int y) const override { return table_->childAt(x, y); }
    QAccessibleInterface* parent() const override { return table_->parent(); }
    QAccessibleInterface* child(int index) const override { return table_->child(index); }
    int childCount() const override { return table_->childCount(); }
    int indexOfChild(const QAccessibleInterface* child) const override { return table_->indexOfChild(child); }
    QString text(QAccessible::Text kind) const override { return table_->text(kind); }
    void setText(QAccessible::Text kind, const QString& text) override { table_->setText(kind, text); }
    QRect rect() const override { return table_->rect(); }
    QAccessible::Role role() const override { return table_->role(); }
    QColor foregroundColor() const override { return table_->foregroundColor(); }
    QColor backgroundColor() const override { return table_->backgroundColor(); }
    void* interface_cast(QAccessible::InterfaceType type) override { return table_->interface_cast(type); }

    QAccessible::State state() const override {
        QAccessible::State state = table_->state();
        if (!view_.isNull() && view_->extended_selection()) {
            state.multiSelectable = true;
            state.extSelectable = true;
        }
        return state;
    }

private:
    QPointer<ListBoxView> view_;
    QAccessibleInterface* table_;
    QAccessible::Id table_id_;
};

}  // namespace

QAccessibleInterface* MakeAccessibleList(QObject* object) {
    auto* view = qobject_cast<ListBoxView*>(object);
    if (view == nullptr || making_qt_table) return nullptr;
    // Qt's table comes from Qt's own factory, reached through the query;
    // the object returned here then takes the view's place in the cache.
    making_qt_table = true;
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(view);
    making_qt_table = false;
    if (table == nullptr) return nullptr;
    return new AccessibleList(view, table);
}

}  // namespace list_box
