// Accessible objects that answer as Qt's own object for the same widget
// does, for the window system's objects that change only part of Qt's
// answer (a button's actions, a list's state and table). Window thread only.
#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QPointer>
#include <QWidget>

namespace window_system {

// Set while Qt makes its own object for a widget: the program's accessible
// factories stand aside then, so that Qt's own factories answer.
inline bool& MakingQtAccessible() {
    static bool making = false;
    return making;
}

// Qt's own accessible object for the widget; null where Qt has none.
inline QAccessibleInterface* QtAccessible(QWidget* widget) {
    MakingQtAccessible() = true;
    QAccessibleInterface* qt = QAccessible::queryAccessibleInterface(widget);
    MakingQtAccessible() = false;
    return qt;
}

// Answers everything as Qt's object does. Qt's object stays in Qt's cache
// under its own id, so that what it made (a table's cells) keeps theirs; it
// goes when this does.
class QtAccessibleWrapper : public QAccessibleInterface {
public:
    QtAccessibleWrapper(QWidget* widget, QAccessibleInterface* qt)
        : widget_(widget), qt_(qt), qt_id_(QAccessible::uniqueId(qt)) {}
    ~QtAccessibleWrapper() override { QAccessible::deleteAccessibleInterface(qt_id_); }

    bool isValid() const override { return !widget_.isNull() && qt_->isValid(); }
    QObject* object() const override { return widget_.data(); }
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
    void* interface_cast(QAccessible::InterfaceType type) override { return qt_->interface_cast(type); }

protected:
    QWidget* widget() const { return widget_.data(); }
    QAccessibleInterface* qt() const { return qt_; }

private:
    QPointer<QWidget> widget_;
    QAccessibleInterface* qt_;
    QAccessible::Id qt_id_;
};

}  // namespace window_system
