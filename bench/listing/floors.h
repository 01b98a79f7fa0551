// The two floors the listing is measured against, on the same directory:
// what reading the names and sorting them costs at the least, without and
// with a stat per name.
#pragma once

#include <string>

namespace listing_bench {

// readdir of every name, then a sort ignoring ASCII case. Returns the count.
std::size_t ReadAndSort(const std::string& directory);

// The same with a stat of every name before the sort.
std::size_t ReadStatAndSort(const std::string& directory);

}  // namespace listing_bench
