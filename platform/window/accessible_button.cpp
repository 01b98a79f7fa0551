/*
 * Puts a wrapper round the accessible object that Qt makes for a push button, so that a tool
 * asking for the button's actions gets the wrapper's action interface and not Qt's. Names,
 * descriptions and key bindings are passed on from Qt's object; only doing an action is checked
 * first against TakesUserInput.
 */
#include "platform/window/accessible_button.h"

#include <QAbstractButton>

#include "platform/window/input_filter.h"
#include "platform/window/qt_accessible.h"

namespace window_system {
namespace {

// Qt's button answers everything; its actions go through here.
class AccessibleButton final : public QtAccessibleWrapper, public QAccessibleActionInterface {
public:
    using QtAccessibleWrapper::QtAccessibleWrapper;

    // The cast picks out the action base of this object: a void pointer to the whole object would
    // have the wrong address for the caller.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
        return QtAccessibleWrapper::interface_cast(type);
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
        // The null test comes first because TakesUserInput takes the widget by reference.
        if (widget() == nullptr || !TakesUserInput(*widget()) || Actions() == nullptr) return;
        Actions()->doAction(name);
    }

private:
    QAccessibleActionInterface* Actions() const { return qt()->actionInterface(); }
};

}  // namespace

QAccessibleInterface* MakeAccessibleButton(QObject* object) {
    auto* button = qobject_cast<QAbstractButton*>(object);
    // Declining while Qt's own object is being made leaves that one to Qt, to be wrapped below.
    if (button == nullptr || MakingQtAccessible()) return nullptr;
    QAccessibleInterface* qt = QtAccessible(button);
    return qt != nullptr ? new AccessibleButton(button, qt) : nullptr;
}

}  // namespace window_system
