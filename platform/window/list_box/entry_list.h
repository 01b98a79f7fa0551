// The entries of a list box: byte strings, in sorted order (with an
// EntryOrder) or in the order they were added (without one).
//
// Adding is cheap and does not move the entries already settled: new entries
// wait in a pending batch, kept in order in a tree, until Settle merges the
// batch in one pass. Adding n entries one by one and then reading costs
// O(n log n), not O(n^2). Reading entries by index needs a settled list.
// Not thread-safe; nothing here throws but std::bad_alloc.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/list_box/entry_order.h"

namespace list_box {

class EntryList {
public:
    // order null: unsorted, entries stay in the order they were added.
    explicit EntryList(std::unique_ptr<const EntryOrder> order);
    ~EntryList();
    EntryList(const EntryList&) = delete;
    EntryList& operator=(const EntryList&) = delete;

    // The index the new entry takes among all entries, pending ones included
    // (an entry equal to others goes after them).
    std::size_t Add(std::string text);
    void Clear();

    std::size_t size() const { return settled_.size() + pending_.size(); }
    std::size_t settled_size() const { return settled_.size(); }
    bool has_pending() const { return !pending_.empty(); }

    // Moves the pending entries to their places. Returns, for each entry that
    // was settled before the call, its index after it.
    std::vector<std::uint32_t> Settle();

    // An entry of the settled list; index < settled_size().
    const std::string& text(std::size_t index) const { return settled_[index].text; }

private:
    struct Entry {
        std::string text;
        SortKey key;
        std::uint64_t sequence = 0;
    };
    class PendingTree;

    bool Less(const Entry& a, const Entry& b) const;
    std::vector<Entry> TakePendingInOrder();

    std::unique_ptr<const EntryOrder> order_;
    std::vector<Entry> settled_;
    std::vector<Entry> pending_;
    std::unique_ptr<PendingTree> tree_;
    std::uint64_t next_sequence_ = 0;
};

}  // namespace list_box
