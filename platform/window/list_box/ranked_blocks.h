// A sorted sequence kept in blocks of a few hundred records, which answers
// every insertion with the number of records before it. An insertion costs
// two binary searches over contiguous memory, a move of at most one block
// and a prefix sum over the block sizes (a Fenwick tree, rebuilt when a block
// splits), where a node-based tree would miss the cache at every level.
// Not thread-safe; nothing here throws but std::bad_alloc.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace list_box {

template <typename Record, typename Less>
class RankedBlocks {
public:
    explicit RankedBlocks(Less less) : less_(less) {}

    // Inserts record (distinct from every record held); returns its rank.
    std::size_t Insert(const Record& record);
    void Clear() {
        blocks_.clear();
        lasts_.clear();
        sizes_.clear();
        counts_.clear();
    }
    template <typename Visit>
    void ForEachInOrder(Visit visit) const {
        for (const auto& block : blocks_) {
            for (const Record& record : block) visit(record);
        }
    }

private:
    static constexpr std::size_t max_block = 256;
    // Blocks are made with room for a full block and the record that splits
    // it, so that no block ever grows by copying.
    static std::vector<Record> NewBlock() {
        std::vector<Record> block;
        block.reserve(max_block + 1);
        return block;
    }
    void Split(std::size_t b);
    void RebuildCounts();
    void CountOneMore(std::size_t b);
    std::size_t CountBefore(std::size_t b) const;

    Less less_;
    std::vector<std::vector<Record>> blocks_;
    // The last record and the size of each block, for searching and counting
    // without touching the blocks themselves.
    std::vector<Record> lasts_;
    std::vector<std::uint32_t> sizes_;
    // The Fenwick tree of sizes_, one-based.
    std::vector<std::uint32_t> counts_;
};

template <typename Record, typename Less>
std::size_t RankedBlocks<Record, Less>::Insert(const Record& record) {
    if (blocks_.empty()) {
        blocks_.push_back(NewBlock());
        blocks_.back().push_back(record);
        lasts_.push_back(record);
        sizes_.push_back(1);
        RebuildCounts();
        return 0;
    }
    auto b = static_cast<std::size_t>(std::lower_bound(lasts_.begin(), lasts_.end(), record, less_) - lasts_.begin());
    if (b == blocks_.size()) b = blocks_.size() - 1;
    std::vector<Record>& block = blocks_[b];
    const auto at = std::lower_bound(block.begin(), block.end(), record, less_);
    const auto in_block = static_cast<std::size_t>(at - block.begin());
    block.insert(at, record);
    if (in_block + 1 == block.size()) lasts_[b] = record;
    ++sizes_[b];
    CountOneMore(b);
    const std::size_t rank = CountBefore(b) + in_block;
    if (block.size() > max_block) Split(b);
    return rank;
}

template <typename Record, typename Less>
void RankedBlocks<Record, Less>::RebuildCounts() {
    counts_.assign(sizes_.size() + 1, 0);
    for (std::size_t i = 1; i < counts_.size(); ++i) {
        counts_[i] += sizes_[i - 1];
        const std::size_t parent = i + (i & (~i + 1));
        if (parent < counts_.size()) counts_[parent] += counts_[i];
    }
}

template <typename Record, typename Less>
void RankedBlocks<Record, Less>::CountOneMore(std::size_t b) {
    for (std::size_t i = b + 1; i < counts_.size(); i += i & (~i + 1)) ++counts_[i];
}

template <typename Record, typename Less>
std::size_t RankedBlocks<Record, Less>::CountBefore(std::size_t b) const {
    std::size_t sum = 0;
    for (std::size_t i = b; i > 0; i -= i & (~i + 1)) sum += counts_[i];
    return sum;
}

template <typename Record, typename Less>
void RankedBlocks<Record, Less>::Split(std::size_t b) {
    std::vector<Record>& block = blocks_[b];
    const auto half = static_cast<std::ptrdiff_t>(block.size() / 2);
    std::vector<Record> upper = NewBlock();
    upper.assign(block.begin() + half, block.end());
    block.erase(block.begin() + half, block.end());
    lasts_[b] = block.back();
    sizes_[b] = static_cast<std::uint32_t>(block.size());
    const auto after = static_cast<std::ptrdiff_t>(b + 1);
    lasts_.insert(lasts_.begin() + after, upper.back());
    sizes_.insert(sizes_.begin() + after, static_cast<std::uint32_t>(upper.size()));
    blocks_.insert(blocks_.begin() + after, std::move(upper));
    RebuildCounts();
}

}  // namespace list_box
