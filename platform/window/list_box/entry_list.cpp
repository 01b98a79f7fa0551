#include "platform/window/list_box/entry_list.h"

#include <algorithm>
#include <utility>

#include "platform/window/list_box/ranked_blocks.h"

namespace list_box {

// The pending batch of a sorted list, as positions in entries_, in entry
// order. Counting the entries below a new one gives Add its exact index
// without sorting the batch.
class EntryList::PendingTree {
public:
    explicit PendingTree(const EntryList& list) : list_(list), blocks_(ByEntry{&list}) {}

    // Inserts the pending entry at position; returns how many pending entries go before it.
    std::size_t Insert(std::uint32_t position) { return blocks_.Insert(Node(list_.entries_[position].key, position)); }
    void Clear() { blocks_.Clear(); }
    template <typename Visit>
    void ForEachInOrder(Visit visit) const {
        blocks_.ForEachInOrder([&](const Node& node) { visit(node.position); });
    }

private:
    // The head of the key is copied into the record so that most comparisons
    // stay in contiguous memory; only ties look at the entries themselves.
    struct Node {
        Node(const SortKey& key, std::uint32_t at)
            : head0(key.head[0]), head1(key.head[1]), position(at), kind(key.kind), space(key.space) {}
        std::uint64_t head0;
        std::uint64_t head1;
        std::uint32_t position;
        std::uint8_t kind;
        std::uint8_t space;
    };
    struct ByEntry {
        const EntryList* list;
        bool operator()(const Node& a, const Node& b) const {
            if (a.kind != b.kind) return a.kind < b.kind;
            if (a.space == b.space) {
                if (a.head0 != b.head0) return a.head0 < b.head0;
                if (a.head1 != b.head1) return a.head1 < b.head1;
            }
            return list->Less(a.position, b.position);
        }
    };
    const EntryList& list_;
    RankedBlocks<Node, ByEntry> blocks_;
};

EntryList::EntryList(std::unique_ptr<const EntryOrder> order) : order_(std::move(order)) {
    if (order_) tree_ = std::make_unique<PendingTree>(*this);
}

EntryList::~EntryList() = default;

// Entries that compare equal keep the order they were added in.
bool EntryList::Less(std::uint32_t a, std::uint32_t b) const {
    const Entry& first = entries_[a];
    const Entry& second = entries_[b];
    const int result = order_->Compare(first.text, first.key, second.text, second.key);
    if (result != 0) return result < 0;
    return a < b;
}

std::size_t EntryList::Add(std::string text) {
    Entry entry;
    if (order_) entry.key = order_->MakeKey(text);
    entry.text = std::move(text);
    entries_.push_back(std::move(entry));
    const auto position = static_cast<std::uint32_t>(entries_.size() - 1);
    if (!order_) return position;

    const std::size_t pending_before = tree_->Insert(position);
    const auto settled_before = std::lower_bound(settled_.begin(), settled_.end(), position,
                                                 [this](std::uint32_t a, std::uint32_t b) { return Less(a, b); });
    return pending_before + static_cast<std::size_t>(settled_before - settled_.begin());
}

void EntryList::Clear() {
    if (tree_) tree_->Clear();
    entries_.clear();
    settled_.clear();
}

std::vector<std::uint32_t> EntryList::TakePendingInOrder() {
    std::vector<std::uint32_t> ordered;
    ordered.reserve(entries_.size() - settled_.size());
    if (tree_) {
        tree_->ForEachInOrder([&](std::uint32_t position) { ordered.push_back(position); });
        tree_->Clear();
    } else {
        for (auto position = static_cast<std::uint32_t>(settled_.size()); position < entries_.size(); ++position) {
            ordered.push_back(position);
        }
    }
    return ordered;
}

std::vector<std::uint32_t> EntryList::Settle() {
    std::vector<std::uint32_t> new_index_of_old(settled_.size());
    if (!has_pending()) {
        for (std::size_t i = 0; i < new_index_of_old.size(); ++i) new_index_of_old[i] = static_cast<std::uint32_t>(i);
        return new_index_of_old;
    }
    const std::vector<std::uint32_t> incoming = TakePendingInOrder();
    std::vector<std::uint32_t> merged;
    merged.reserve(entries_.size());
    std::size_t old_at = 0;
    std::size_t new_at = 0;
    while (old_at < settled_.size() || new_at < incoming.size()) {
        const bool take_old = new_at == incoming.size() ||
                              (old_at < settled_.size() && (!order_ || Less(settled_[old_at], incoming[new_at])));
        if (take_old) {
            new_index_of_old[old_at] = static_cast<std::uint32_t>(merged.size());
            merged.push_back(settled_[old_at++]);
        } else {
            merged.push_back(incoming[new_at++]);
        }
    }
    settled_ = std::move(merged);
    return new_index_of_old;
}

}  // namespace list_box
