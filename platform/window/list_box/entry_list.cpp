#include "platform/window/list_box/entry_list.h"

#include <algorithm>
#include <utility>

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

namespace list_box {

// The pending batch of a sorted list, as positions in pending_, in entry
// order. The tree counts the entries below a position, which gives Add its
// exact index without sorting the batch.
class EntryList::PendingTree {
public:
    explicit PendingTree(const EntryList& list) : tree_(ByEntry{&list}) {}

    // Inserts the pending entry at position; returns how many pending entries go before it.
    std::size_t Insert(std::uint32_t position) {
        tree_.insert(position);
        return tree_.order_of_key(position);
    }
    void Clear() { tree_.clear(); }
    template <typename Visit>
    void ForEachInOrder(Visit visit) const {
        for (std::uint32_t position : tree_) visit(position);
    }

private:
    struct ByEntry {
        const EntryList* list;
        bool operator()(std::uint32_t a, std::uint32_t b) const {
            return list->Less(list->pending_[a], list->pending_[b]);
        }
    };
    __gnu_pbds::tree<std::uint32_t, __gnu_pbds::null_type, ByEntry, __gnu_pbds::rb_tree_tag,
                     __gnu_pbds::tree_order_statistics_node_update>
        tree_;
};

EntryList::EntryList(std::unique_ptr<const EntryOrder> order) : order_(std::move(order)) {
    if (order_) tree_ = std::make_unique<PendingTree>(*this);
}

EntryList::~EntryList() = default;

bool EntryList::Less(const Entry& a, const Entry& b) const {
    const int result = order_->Compare(a.text, a.key, b.text, b.key);
    if (result != 0) return result < 0;
    return a.sequence < b.sequence;
}

std::size_t EntryList::Add(std::string text) {
    Entry entry;
    if (order_) entry.key = order_->MakeKey(text);
    entry.text = std::move(text);
    entry.sequence = next_sequence_++;
    pending_.push_back(std::move(entry));
    if (!order_) return size() - 1;

    const auto position = static_cast<std::uint32_t>(pending_.size() - 1);
    const std::size_t pending_before = tree_->Insert(position);
    const auto settled_before = std::lower_bound(settled_.begin(), settled_.end(), pending_.back(),
                                                 [this](const Entry& a, const Entry& b) { return Less(a, b); });
    return pending_before + static_cast<std::size_t>(settled_before - settled_.begin());
}

void EntryList::Clear() {
    if (tree_) tree_->Clear();
    pending_.clear();
    settled_.clear();
}

std::vector<EntryList::Entry> EntryList::TakePendingInOrder() {
    std::vector<Entry> ordered;
    ordered.reserve(pending_.size());
    if (tree_) {
        tree_->ForEachInOrder([&](std::uint32_t position) { ordered.push_back(std::move(pending_[position])); });
        tree_->Clear();
    } else {
        for (Entry& entry : pending_) ordered.push_back(std::move(entry));
    }
    pending_.clear();
    return ordered;
}

std::vector<std::uint32_t> EntryList::Settle() {
    std::vector<std::uint32_t> new_index_of_old(settled_.size());
    if (pending_.empty()) {
        for (std::size_t i = 0; i < new_index_of_old.size(); ++i) new_index_of_old[i] = static_cast<std::uint32_t>(i);
        return new_index_of_old;
    }
    std::vector<Entry> incoming = TakePendingInOrder();
    std::vector<Entry> merged;
    merged.reserve(settled_.size() + incoming.size());
    std::size_t old_at = 0;
    std::size_t new_at = 0;
    while (old_at < settled_.size() || new_at < incoming.size()) {
        const bool take_old =
            new_at == incoming.size() ||
            (old_at < settled_.size() && (!order_ || Less(settled_[old_at], incoming[new_at])));
        if (take_old) {
            new_index_of_old[old_at] = static_cast<std::uint32_t>(merged.size());
            merged.push_back(std::move(settled_[old_at++]));
        } else {
            merged.push_back(std::move(incoming[new_at++]));
        }
    }
    settled_ = std::move(merged);
    return new_index_of_old;
}

}  // namespace list_box
