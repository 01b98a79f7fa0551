// The entries of a list box: byte strings, in sorted order (with an
// EntryOrder) or in the order they were added (without one).
//
// Entries are stored once, in the order added, and ordered by index arrays.
// Adding does not move the entries already settled: new entries wait in a
// pending batch, kept in order in blocks (ranked_blocks.h), until Settle
// merges the batch in one pass. Adding n entries one by one and then reading
// costs O(n log n), not O(n^2). Reading entries by index needs a settled list.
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

    std::size_t size() const { return entries_.size(); }
    std::size_t settled_size() const { return settled_.size(); }
    bool has_pending() const { return settled_.size() < entries_.size(); }

    // Moves the pending entries to their places. Returns, for each entry that
    // was settled before the call, its index after it.
    std::vector<std::uint32_t> Settle();

    // An entry of the settled list; index < settled_size().
    const std::string& text(std::size_t index) const { return entries_[settled_[index]].text; }

private:
    struct Entry {
        std::string text;
        SortKey key;
    };
    class PendingTree;

    bool Less(std::uint32_t a, std::uint32_t b) const;
    std::vector<std::uint32_t> TakePendingInOrder();

    std::unique_ptr<const EntryOrder> order_;
    // Every entry, in the order added since the last Clear; those from
    // settled_.size() on are pending.
    std::vector<Entry> entries_;
    // Positions in entries_ of the settled entries, in list order.
    std::vector<std::uint32_t> settled_;
    std::unique_ptr<PendingTree> tree_;
};

}  // namespace list_box
