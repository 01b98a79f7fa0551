#include "platform/window/list_box/entry_model.h"

#include "platform/window/list_box/entry_kind.h"

#include "platform/window/text/display_text.h"

namespace list_box {

EntryModel::EntryModel(const EntryList& entries, QObject* parent) : QAbstractListModel(parent), entries_(entries) {}

int EntryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(entries_.settled_size());
}

QVariant EntryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= entries_.settled_size()) return {};
    const std::string_view text = entries_.text(static_cast<std::size_t>(index.row()));
    if (role == Qt::AccessibleDescriptionRole) return QString::fromLatin1(EntryKind(text));
    if (role == Qt::DisplayRole) return OneLineText(DisplayText(text));
    if (role == Qt::AccessibleTextRole) return DisplayText(text);
    return {};
}

Qt::ItemFlags EntryModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

}  // namespace list_box
