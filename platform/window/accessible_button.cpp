#include "platform/window/accessible_button.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QPointer>

#include "platform/window/input_filter.h"

namespace window_system {
namespace {

// Set while Qt makes its own object for a button: the factory then stands aside.
bool making_qt_button = false;

// Qt's button answers everything; its actions go through here. Qt's object
// stays in Qt's cache under its own id, and goes when this does.
class AccessibleButton final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    AccessibleButton(QAbstractButton* button, QAccessibleInterface* qt)
        : button_(button), qt_(qt), qt_id_(QAccessible::uniqueId(qt)) {}
    ~AccessibleButton() override { QAccessible::deleteAccessibleInterface(qt_id_); }

    bool isValid() const override { return !button_.isNull() && qt_->isValid(); }
    QObject* object() const override { return button_.data(); }
    QWindow* window() const override { return qt_->window(); }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        return qt_->relations(match);
    }
    QAccessibleInterface* focusChild() const override { return qt_->focusChild(); }
    QAccessibleInterface* childAt(int x, int y) const override { return qt_->childAt(x, y); }
    QAccessibleInterface* parent() const override { return qt_->parent(); }
    QAccessibleInterface* child(int index) const override { return qt_->child(index); }
    int childCount() const override { return qt_->childCount(); }
    int indexOfChild(const QAccessibleInterface* child) const override { return qt_->indexOfChild(child); }
    QString text(QAccessible::Text kind) const override { return qt_->text(kind); }
    void setText(QAccessible::Text kind, const QString& text) override { qt_->setText(kind, text); }
    QRect rect() const override { return qt_->rect(); }
    QAccessible::Role role() const override { return qt_->role(); }
    QAccessible::State state() const override { return qt_->state(); }
    QColor foregroundColor() const override { return qt_->foregroundColor(); }
    QColor backgroundColor() const override { return qt_->backgroundColor(); }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
        return qt_->interface_cast(type);
    }

    QStringList actionNames() const override { return Actions() != nullptr ? Actions()->actionNames() : QStringList(); }
    QString localizedActionName(const QString& name) const override {
        return Actions() != nullptr ? Actions()->localizedActionName(name) : QString();
    }
    QString localizedActionDescription(const QString& name) const override {
        return Actions() != nullptr ? Actions()->localizedActionDescription(name) : QString();
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        return Actions() != nullptr ? Actions()->keyBindingsForAction(name) : QStringList();
    }
    void doAction(const QString& name) override {
        if (button_.isNull() || !TakesUserInput(*button_) || Actions() == nullptr) return;
        Actions()->doAction(name);
    }

private:
    QAccessibleActionInterface* Actions() const { return qt_->actionInterface(); }

    QPointer<QAbstractButton> button_;
    QAccessibleInterface* qt_;
    QAccessible::Id qt_id_;
};

}  // namespace

QAccessibleInterface* MakeAccessibleButton(QObject* object) {
    auto* button = qobject_cast<QAbstractButton*>(object);
    if (button == nullptr || making_qt_button) return nullptr;
    making_qt_button = true;
    QAccessibleInterface* qt = QAccessible::queryAccessibleInterface(button);
    making_qt_button = false;
    if (qt == nullptr) return nullptr;
    return new AccessibleButton(button, qt);
}

}  // namespace window_system
