// The item model a list box's view shows: one row per settled entry, its
// text decoded for display. The list box resets it around every change of
// the entries, so the view never sees a half-changed list.
#pragma once

#include <QAbstractListModel>

#include "platform/window/list_box/entry_list.h"

namespace list_box {

class EntryModel : public QAbstractListModel {
public:
    EntryModel(const EntryList& entries, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void BeginReset() { beginResetModel(); }
    void EndReset() { endResetModel(); }

private:
    const EntryList& entries_;
};

}  // namespace list_box
