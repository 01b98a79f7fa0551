#include "platform/window/list_box/accessible_list.h"

#include <QAccessible>
#include <QAccessibleInterface>

#include "platform/window/list_box/list_box_view.h"
#include "platform/window/qt_accessible.h"

namespace list_box {
namespace {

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
// only the state gains what the selection mode allows. The absent cell stays
// in Qt's cache as Qt's table does, and goes when this does.
class AccessibleList final : public window_system::QtAccessibleWrapper, public QAccessibleTableInterface {
public:
    AccessibleList(ListBoxView* view, QAccessibleInterface* table)
        : QtAccessibleWrapper(view, table),
          absent_(new AbsentCell(this)),
          absent_id_(QAccessible::registerAccessibleInterface(absent_)) {}
    ~AccessibleList() override { QAccessible::deleteAccessibleInterface(absent_id_); }

    int indexOfChild(const QAccessibleInterface* child) const override {
        return child == absent_ ? -1 : QtAccessibleWrapper::indexOfChild(child);
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface) {
            return Table() != nullptr ? static_cast<QAccessibleTableInterface*>(this) : nullptr;
        }
        return QtAccessibleWrapper::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QtAccessibleWrapper::state();
        auto* view = static_cast<ListBoxView*>(widget());
        if (view != nullptr && view->extended_selection()) {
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
    QAccessibleTableInterface* Table() const { return qt()->tableInterface(); }

    AbsentCell* absent_;  // Qt's cache holds it
    QAccessible::Id absent_id_;
};

}  // namespace

QAccessibleInterface* MakeAccessibleList(QObject* object) {
    auto* view = qobject_cast<ListBoxView*>(object);
    if (view == nullptr || window_system::MakingQtAccessible()) return nullptr;
    // The object returned here takes the view's place in Qt's cache.
    QAccessibleInterface* table = window_system::QtAccessible(view);
    return table != nullptr ? new AccessibleList(view, table) : nullptr;
}

}  // namespace list_box
