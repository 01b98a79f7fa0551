#include "platform/window/accessible_dialog.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

#include "platform/window/accessible_button.h"
#include "platform/window/dialog_widget.h"
#include "platform/window/list_box/accessible_list.h"
#include "platform/window/styles.h"
#include "platform/window/system.h"

namespace window_system {

namespace {

class AccessibleDialog final : public QAccessibleWidget {
public:
    explicit AccessibleDialog(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Dialog) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        Registry* windows = Windows();
        const Window* dialog = windows != nullptr ? windows->FindByWidget(widget()) : nullptr;
        if (dialog != nullptr && !dialog->enabled) state.disabled = true;
        return state;
    }
};

// A value field reads its whole value, empty or not (Qt would read an empty
// one by its caption's name), and says which static captions it.
class AccessibleField final : public QAccessibleWidget {
public:
    explicit AccessibleField(QWidget* widget) : QAccessibleWidget(widget, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override {
        if (kind != QAccessible::Name) return QAccessibleWidget::text(kind);
        const QString name = widget()->accessibleName();
        return name.isEmpty() ? static_cast<QLabel*>(widget())->text() : name;
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override {
        QList<QPair<QAccessibleInterface*, QAccessible::Relation>> found = QAccessibleWidget::relations(match);
        // Looked up when asked: the caption is bound after the field is made.
        Registry* windows = Windows();
        const Window* field = windows != nullptr ? windows->FindByWidget(widget()) : nullptr;
        const Window* caption = field != nullptr ? windows->Find(field->caption) : nullptr;
        if ((match & QAccessible::Label) != 0 && caption != nullptr && caption->widget != nullptr) {
            if (QAccessibleInterface* label = QAccessible::queryAccessibleInterface(caption->widget.data())) {
                found.append({label, QAccessible::Label});
            }
        }
        return found;
    }
};

QAccessibleInterface* MakeAccessible(const QString&, QObject* object) {
    if (auto* dialog = dynamic_cast<DialogWidget*>(object)) return new AccessibleDialog(dialog);
    if (QAccessibleInterface* list = list_box::MakeAccessibleList(object)) return list;
    if (QAccessibleInterface* button = MakeAccessibleButton(object)) return button;
    auto* label = qobject_cast<QLabel*>(object);
    Registry* windows = Windows();
    const Window* field = label != nullptr && windows != nullptr ? windows->FindByWidget(label) : nullptr;
    if (field == nullptr || field->kind != Kind::Static || (field->style & SS_SUNKEN) == 0) return nullptr;
    return new AccessibleField(label);
}

}  // namespace

void InstallAccessibleDialogs() { QAccessible::installFactory(&MakeAccessible); }

void AnnounceEnabledChange(const Window& dialog) {
    if (dialog.widget == nullptr || !QAccessible::isActive()) return;
    QAccessible::State changed;
    changed.disabled = true;
    QAccessibleStateChangeEvent event(dialog.widget.data(), changed);
    QAccessible::updateAccessibility(&event);
}

}  // namespace window_system
