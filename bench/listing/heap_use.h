// What the process holds, for the memory figures of the benchmark.
#pragma once

#include <cstddef>

namespace listing_bench {

// Bytes of heap in use (malloc's own count, mapped blocks included).
std::size_t HeapInUse();

// The resident set and its high-water mark, and a reset of the mark (where
// the kernel allows it; otherwise the mark keeps its old value).
std::size_t ResidentBytes();
std::size_t PeakResidentBytes();
void ResetPeakResident();

}  // namespace listing_bench
