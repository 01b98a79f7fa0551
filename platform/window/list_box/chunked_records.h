// Records of a fixed size kept in chunks of a fixed count, so that growing
// never moves or copies the records already held, and a record is found by
// its index in two steps.
// Not thread-safe; nothing here throws but std::bad_alloc.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace list_box {

template <typename Record, std::size_t per_chunk>
class ChunkedRecords {
    static_assert((per_chunk & (per_chunk - 1)) == 0, "a power of two, so that an index splits with a shift");

public:
    Record& operator[](std::size_t index) { return chunks_[index / per_chunk][index % per_chunk]; }
    const Record& operator[](std::size_t index) const { return chunks_[index / per_chunk][index % per_chunk]; }
    std::size_t size() const { return size_; }

    void push_back(const Record& record) {
        if (size_ == chunks_.size() * per_chunk) chunks_.push_back(std::make_unique<Record[]>(per_chunk));
        (*this)[size_] = record;
        ++size_;
    }
    void clear() {
        chunks_.clear();
        size_ = 0;
    }

private:
    std::vector<std::unique_ptr<Record[]>> chunks_;
    std::size_t size_ = 0;
};

}  // namespace list_box
