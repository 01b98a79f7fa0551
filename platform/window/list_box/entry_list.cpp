#include "platform/window/list_box/entry_list.h"

#include <algorithm>
#include <cstdint>
#include <new>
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
    std::size_t Insert(std::uint32_t position) { return blocks_.Insert(Node(list_.entries_[position], position)); }
    void Clear() { blocks_.Clear(); }
    template <typename Visit>
    void ForEachInOrder(Visit visit) const {
        blocks_.ForEachInOrder([&](const Node& node) { visit(node.position); });
    }

private:
    // The head of the key is copied into the record so that most comparisons
    // stay in contiguous memory; only ties look at the entries themselves.
    struct Node {
        Node(const Entry& entry, std::uint32_t at)
            : head0(entry.head[0]), head1(entry.head[1]), position(at), kind(entry.kind), space(entry.space) {}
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

namespace {

int Sign(int value) { return (value > 0) - (value < 0); }

}  // namespace

std::string_view EntryList::CollatedAt(std::uint32_t position) const {
    const Entry& entry = entries_[position];
    if (entry.space == KeyParts::collation) return bytes_.View(entry.place, entry.key_size, entry.text_size);
    auto [found, made] = collated_.try_emplace(position);
    if (made) order_->CollationKey(order_->Classify(TextAt(position)).rest, found->second);
    return found->second;
}

// Kinds first, then heads, then the whole keys: the weights of two plain
// texts, or the collator's keys.
int EntryList::CompareKeys(std::uint32_t a, std::uint32_t b) const {
    const Entry& first = entries_[a];
    const Entry& second = entries_[b];
    if (first.kind != second.kind) return first.kind < second.kind ? -1 : 1;
    if (first.space != second.space) return Sign(CollatedAt(a).compare(CollatedAt(b)));
    for (int i = 0; i < 2; ++i) {
        if (first.head[i] != second.head[i]) return first.head[i] < second.head[i] ? -1 : 1;
    }
    if (first.space == KeyParts::collation) return Sign(CollatedAt(a).compare(CollatedAt(b)));
    return order_->CompareWeights(order_->Classify(TextAt(a)).rest, order_->Classify(TextAt(b)).rest);
}

// Entries that compare equal keep the order they were added in.
bool EntryList::Less(std::uint32_t a, std::uint32_t b) const {
    int result = CompareKeys(a, b);
    if (result == 0) result = Sign(TextAt(a).compare(TextAt(b)));
    if (result != 0) return result < 0;
    return a < b;
}

std::size_t EntryList::Add(std::string_view text) {
    if (entries_.size() >= UINT32_MAX) throw std::bad_alloc();
    Entry entry{};
    entry.text_size = static_cast<std::uint32_t>(text.size());
    std::string_view key;
    if (order_) {
        const KeyParts parts = order_->Classify(text);
        entry.kind = parts.kind;
        entry.space = parts.space;
        if (parts.space == KeyParts::collation) {
            order_->CollationKey(parts.rest, scratch_key_);
            key = scratch_key_;
            entry.key_size = static_cast<std::uint32_t>(key.size());
        }
        order_->Head(parts, key, entry.head);
    }
    entry.place = bytes_.Store(text, key);
    entries_.push_back(entry);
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
    bytes_.Clear();
    collated_.clear();
    settled_ = {};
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
