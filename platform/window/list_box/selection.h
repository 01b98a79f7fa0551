// The selection of a list box as a bit per entry, with the caret (the entry
// with the focus rectangle) and the anchor that ranges are taken from. This is
// the truth every LB_* read answers from; the view is brought in step with it.
//
// Indices are those of the settled entry list. Every change returns whether
// any entry's state changed. Not thread-safe; nothing here throws but
// std::bad_alloc.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace list_box {

class Selection {
public:
    static constexpr int none = -1;

    // count entries, none selected, no caret and no anchor.
    void Reset(std::size_t count);
    // The entries moved (new_index_of_old) and new ones came in, unselected.
    void Remap(const std::vector<std::uint32_t>& new_index_of_old, std::size_t new_count);

    std::size_t size() const { return size_; }
    bool IsSelected(std::size_t index) const;
    std::size_t Count() const;
    // Writes up to capacity selected indices in ascending order; returns how many.
    std::size_t Collect(int* out, std::size_t capacity) const;
    // Calls visit(first, last) for each run of selected entries, in order.
    template <typename Visit>
    void ForEachRun(Visit visit) const;

    bool Set(std::size_t index, bool selected);
    bool SetAll(bool selected);
    bool Toggle(std::size_t index);
    // Selects first..last (either order); others keep their state, or, with
    // SelectOnlyRange, are deselected.
    bool SetRange(std::size_t first, std::size_t last, bool selected);
    bool SelectOnlyRange(std::size_t first, std::size_t last);

    int caret = none;
    int anchor = none;

private:
    static constexpr std::size_t bits = 64;
    // Sets the bits of [first, end) in word w to selected; true when any changed.
    bool SetWordBits(std::size_t w, std::size_t first, std::size_t end, bool selected);

    std::vector<std::uint64_t> words_;
    std::size_t size_ = 0;
};

template <typename Visit>
void Selection::ForEachRun(Visit visit) const {
    std::size_t index = 0;
    while (index < size_) {
        if (!IsSelected(index)) {
            const std::uint64_t word = words_[index / bits] >> (index % bits);
            index = word == 0 ? (index / bits + 1) * bits : index + static_cast<std::size_t>(std::countr_zero(word));
            continue;
        }
        const std::size_t first = index;
        while (index < size_ && IsSelected(index)) ++index;
        visit(first, index - 1);
    }
}

}  // namespace list_box
