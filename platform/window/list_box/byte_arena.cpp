#include "platform/window/list_box/byte_arena.h"

#include <cstring>
#include <new>

namespace list_box {
namespace {

constexpr std::size_t max_places = std::size_t{1} << 32;

}  // namespace

std::uint32_t ByteArena::Store(std::string_view first, std::string_view second) {
    const std::size_t size = first.size() + second.size();
    if (size > chunk_size) return StoreLong(first, second);
    if (chunks_.empty() || chunks_.back() == nullptr || used_ + size > chunk_size) {
        if ((chunks_.size() + 1) * chunk_size > max_places) throw std::bad_alloc();
        chunks_.push_back(std::make_unique_for_overwrite<char[]>(chunk_size));
        used_ = 0;
    }
    char* at = chunks_.back().get() + used_;
    if (!first.empty()) std::memcpy(at, first.data(), first.size());
    if (!second.empty()) std::memcpy(at + first.size(), second.data(), second.size());
    const auto place = static_cast<std::uint32_t>((chunks_.size() - 1) * chunk_size + used_);
    used_ += size;
    return place;
}

// The chunk is placed at a chunk boundary and takes as many places as it
// has bytes; the next ordinary string starts a fresh chunk after it.
std::uint32_t ByteArena::StoreLong(std::string_view first, std::string_view second) {
    const std::size_t size = first.size() + second.size();
    const std::size_t spans = (size + chunk_size - 1) / chunk_size;
    if ((chunks_.size() + spans) * chunk_size > max_places) throw std::bad_alloc();
    auto chunk = std::make_unique_for_overwrite<char[]>(size);
    std::memcpy(chunk.get(), first.data(), first.size());
    if (!second.empty()) std::memcpy(chunk.get() + first.size(), second.data(), second.size());
    const auto place = static_cast<std::uint32_t>(chunks_.size() * chunk_size);
    chunks_.push_back(std::move(chunk));
    chunks_.resize(chunks_.size() + spans - 1);
    used_ = chunk_size;
    return place;
}

void ByteArena::Clear() {
    chunks_.clear();
    used_ = 0;
}

}  // namespace list_box
