#include "platform/window/list_box/accessible_list.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QPointer>

#include "platform/window/list_box/list_box_view.h"

namespace list_box {
namespace {

// Set while Qt makes its own table for a view: the factory then stands aside.
bool making_qt_table = false;

// What the list answers for a cell it does not have (a row or column out of
// range): not selected, at no place, of no extent. Qt's bridge reads a cell
// from the table interface and uses it unchecked for some questions of a
// reader's (whether a row and column is selected, a cell's extents, a row's
// header), and a null one there ended the program; a reader asks of rows
// that a new listing has taken away.
class AbsentCell final : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    explicit AbsentCell(QAccessibleInterface* list) : list_(list) {}

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return list_; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text) const override { return {}; }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::NoRole; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = true;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return -1; }
    int rowIndex() const override { return -1; }
    int columnExtent() const override { return 0; }
    int rowExtent() const override { return 0; }
    QAccessibleInterface* table() const override { return list_; }

private:
    QAccessibleInterface* list_;
};

// Qt's table answers everything, but for a cell out of range (AbsentCell);
// only the state gains what the selection mode allows. The table stays in
// Qt's cache under its own id, so that the cells it made keep theirs, and
// so does the absent cell; both go when this does.
class AccessibleList final : public QAccessibleInterface, public QAccessibleTableInterface {
public:
    AccessibleList(ListBoxView* view, QAccessibleInterface* table)
        : view_(view),
          table_(table),
          table_id_(QAccessible::uniqueId(table)),
          absent_(new AbsentCell(this)),
          absent_id_(QAccessible::registerAccessibleInterface(absent_)) {}
    ~AccessibleList() override {
        QAccessible::deleteAccessibleInterface(absent_id_);
        QAccessible::deleteAccessibleInterface(table_id_);
    }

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
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child == absent_ ? -1 : table_->indexOfChild(child);
    }
    QString text(QAccessible::Text kind) const override { return table_->text(kind); }
    void setText(QAccessible::Text kind, const QString& text) override { table_->setText(kind, text); }
    QRect rect() const override { return table_->rect(); }
    QAccessible::Role role() const override { return table_->role(); }
    QColor foregroundColor() const override { return table_->foregroundColor(); }
    QColor backgroundColor() const override { return table_->backgroundColor(); }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface) {
            return Table() != nullptr ? static_cast<QAccessibleTableInterface*>(this) : nullptr;
        }
        return table_->interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = table_->state();
        if (!view_.isNull() && view_->extended_selection()) {
            state.multiSelectable = true;
            state.extSelectable = true;
        }
        return state;
    }

    QAccessibleInterface* caption() const override { return Table()->caption(); }
    QAccessibleInterface* summary() const override { return Table()->summary(); }
    QAccessibleInterface* cellAt(int row, int column) const override {
        QAccessibleTableInterface* table = Table();
        const bool inside = row >= 0 && row < table->rowCount() && column >= 0 && column < table->columnCount();
        QAccessibleInterface* cell = inside ? table->cellAt(row, column) : nullptr;
        return cell != nullptr ? cell : absent_;
    }
    int selectedCellCount() const override { return Table()->selectedCellCount(); }
    QList<QAccessibleInterface*> selectedCells() const override { return Table()->selectedCells(); }
    QString columnDescription(int column) const override { return Table()->columnDescription(column); }
    QString rowDescription(int row) const override { return Table()->rowDescription(row); }
    int selectedColumnCount() const override { return Table()->selectedColumnCount(); }
    int selectedRowCount() const override { return Table()->selectedRowCount(); }
    int columnCount() const override { return Table()->columnCount(); }
    int rowCount() const override { return Table()->rowCount(); }
    QList<int> selectedColumns() const override { return Table()->selectedColumns(); }
    QList<int> selectedRows() const override { return Table()->selectedRows(); }
    bool isColumnSelected(int column) const override { return Table()->isColumnSelected(column); }
    bool isRowSelected(int row) const override { return Table()->isRowSelected(row); }
    bool selectRow(int row) override { return Table()->selectRow(row); }
    bool selectColumn(int column) override { return Table()->selectColumn(column); }
    bool unselectRow(int row) override { return Table()->unselectRow(row); }
    bool unselectColumn(int column) override { return Table()->unselectColumn(column); }
    void modelChange(QAccessibleTableModelChangeEvent* event) override { Table()->modelChange(event); }

private:
    QAccessibleTableInterface* Table() const { return table_->tableInterface(); }

    QPointer<ListBoxView> view_;
    QAccessibleInterface* table_;
    QAccessible::Id table_id_;
    AbsentCell* absent_;  // Qt's cache holds it
    QAccessible::Id absent_id_;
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
