// Byte strings stored end to end in chunks, each found again by a 32-bit
// place: no string has a heap block of its own, and growing never moves or
// copies what is held. A string longer than a chunk gets a chunk of its own.
// Not thread-safe; nothing here throws but std::bad_alloc (also when the
// places run out, past 4 GB).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace list_box {

class ByteArena {
public:
    // Stores the bytes of first and then of second, end to end; returns
    // their place.
    std::uint32_t Store(std::string_view first, std::string_view second = {});
    // size bytes of what Store stored at place, skip bytes into it.
    std::string_view View(std::uint32_t place, std::size_t size, std::size_t skip = 0) const {
        return {chunks_[place >> chunk_bits].get() + (place & (chunk_size - 1)) + skip, size};
    }
    void Clear();

private:
    static constexpr unsigned chunk_bits = 15;
    static constexpr std::size_t chunk_size = std::size_t{1} << chunk_bits;

    std::uint32_t StoreLong(std::string_view first, std::string_view second);

    // One pointer per chunk_size bytes of places: a long string's chunk sits
    // at its first place, the places it spans after it hold null.
    std::vector<std::unique_ptr<char[]>> chunks_;
    std::size_t used_ = 0;  // in the last chunk
};

}  // namespace list_box
