// The entries of a list box: byte strings, in sorted order (with an
// EntryOrder) or in the order they were added (without one).
//
// Entries are stored once, in the order added, and ordered by index arrays.
// Each is a record of 32 bytes (the head of its key, its kind, where its text
// lies); the texts lie end to end in one arena, each followed by its
// collator's key where it has one (a plain ASCII text needs none). Records
// and arena grow in chunks and never move.
//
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
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/window/list_box/byte_arena.h"
#include "platform/window/list_box/chunked_records.h"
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
    std::size_t Add(std::string_view text);
    void Clear();

    std::size_t size() const { return entries_.size(); }
    std::size_t settled_size() const { return settled_.size(); }
    bool has_pending() const { return settled_.size() < entries_.size(); }

    // Moves the pending entries to their places. Returns, for each entry that
    // was settled before the call, its index after it.
    std::vector<std::uint32_t> Settle();

    // An entry of the settled list; index < settled_size(). The view stays
    // valid until the next Clear.
    std::string_view text(std::size_t index) const { return TextAt(settled_[index]); }

private:
    struct Entry {
        std::uint64_t head[2];
        std::uint32_t place;      // of the text in bytes_, its key after it
        std::uint32_t text_size;
        std::uint32_t key_size;   // 0 unless the key is the collator's
        std::uint8_t kind;
        std::uint8_t space;
    };
    static_assert(sizeof(Entry) == 32);
    class PendingTree;

    std::string_view TextAt(std::uint32_t position) const {
        const Entry& entry = entries_[position];
        return bytes_.View(entry.place, entry.text_size);
    }
    std::string_view CollatedAt(std::uint32_t position) const;
    bool Less(std::uint32_t a, std::uint32_t b) const;
    int CompareKeys(std::uint32_t a, std::uint32_t b) const;
    std::vector<std::uint32_t> TakePendingInOrder();

    std::unique_ptr<const EntryOrder> order_;
    // Every entry, in the order added since the last Clear; those from
    // settled_.size() on are pending.
    ChunkedRecords<Entry, 1024> entries_;
    ByteArena bytes_;
    // The collator's keys of texts that have weights of their own, made when
    // such a text meets one that has only the collator's key.
    mutable std::unordered_map<std::uint32_t, std::string> collated_;
    std::string scratch_key_;
    // Positions in entries_ of the settled entries, in list order.
    std::vector<std::uint32_t> settled_;
    std::unique_ptr<PendingTree> tree_;
};

}  // namespace list_box
