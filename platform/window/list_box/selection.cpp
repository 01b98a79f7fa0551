#include "platform/window/list_box/selection.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace list_box {
namespace {

std::uint64_t MaskOf(std::size_t first, std::size_t end) {
    const std::uint64_t upto_end = end >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << end) - 1;
    return upto_end & ~((std::uint64_t{1} << first) - 1);
}

}  // namespace

void Selection::Reset(std::size_t count) {
    words_.assign((count + bits - 1) / bits, 0);
    size_ = count;
    caret = none;
    anchor = none;
}

void Selection::Remap(const std::vector<std::uint32_t>& new_index_of_old, std::size_t new_count) {
    std::vector<std::uint64_t> moved((new_count + bits - 1) / bits, 0);
    for (std::size_t old = 0; old < new_index_of_old.size() && old < size_; ++old) {
        if (!IsSelected(old)) continue;
        const std::size_t to = new_index_of_old[old];
        moved[to / bits] |= std::uint64_t{1} << (to % bits);
    }
    auto remap_index = [&](int index) {
        if (index < 0 || static_cast<std::size_t>(index) >= new_index_of_old.size()) return index;
        return static_cast<int>(new_index_of_old[static_cast<std::size_t>(index)]);
    };
    caret = remap_index(caret);
    anchor = remap_index(anchor);
    words_ = std::move(moved);
    size_ = new_count;
}

bool Selection::IsSelected(std::size_t index) const {
    return index < size_ && ((words_[index / bits] >> (index % bits)) & 1) != 0;
}

std::size_t Selection::Count() const {
    std::size_t count = 0;
    for (std::uint64_t word : words_) count += static_cast<std::size_t>(std::popcount(word));
    return count;
}

std::size_t Selection::Collect(int* out, std::size_t capacity) const {
    std::size_t written = 0;
    for (std::size_t w = 0; w < words_.size() && written < capacity; ++w) {
        std::uint64_t word = words_[w];
        while (word != 0 && written < capacity) {
            out[written++] = static_cast<int>(w * bits + static_cast<std::size_t>(std::countr_zero(word)));
            word &= word - 1;
        }
    }
    return written;
}

bool Selection::SetWordBits(std::size_t w, std::size_t first, std::size_t end, bool selected) {
    const std::uint64_t mask = MaskOf(first, end);
    const std::uint64_t before = words_[w];
    words_[w] = selected ? before | mask : before & ~mask;
    return words_[w] != before;
}

bool Selection::Set(std::size_t index, bool selected) {
    if (index >= size_) return false;
    return SetWordBits(index / bits, index % bits, index % bits + 1, selected);
}

bool Selection::SetAll(bool selected) { return size_ > 0 && SetRange(0, size_ - 1, selected); }

bool Selection::Toggle(std::size_t index) { return Set(index, !IsSelected(index)); }

bool Selection::SetRange(std::size_t first, std::size_t last, bool selected) {
    if (first > last) std::swap(first, last);
    if (size_ == 0 || first >= size_) return false;
    last = std::min(last, size_ - 1);
    bool changed = false;
    for (std::size_t w = first / bits; w <= last / bits; ++w) {
        const std::size_t from = w == first / bits ? first % bits : 0;
        const std::size_t to = w == last / bits ? last % bits + 1 : bits;
        changed |= SetWordBits(w, from, to, selected);
    }
    return changed;
}

bool Selection::SelectOnlyRange(std::size_t first, std::size_t last) {
    if (first > last) std::swap(first, last);
    bool changed = false;
    if (first > 0) changed |= SetRange(0, first - 1, false);
    changed |= SetRange(first, last, true);
    if (last + 1 < size_) changed |= SetRange(last + 1, size_ - 1, false);
    return changed;
}

}  // namespace list_box
