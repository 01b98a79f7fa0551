// The floors the listing is measured against, on the same directory: what
// reading the names and sorting them costs at the least, without and with a
// stat per name, and with the sort keys of the locale's collator.
#pragma once

#include <string>

namespace listing_bench {

// readdir of every name, then a sort ignoring ASCII case. Returns the count.
std::size_t ReadAndSort(const std::string& directory);

// The same with a stat of every name before the sort.
std::size_t ReadStatAndSort(const std::string& directory);

// readdir once, the ICU sort key of every name in the locale (language and
// territory as LANG spells them; the root collation for C), case-insensitive
// as the list compares, then a sort of the keys.
std::size_t ReadKeyAndSort(const std::string& directory, const std::string& locale);

}  // namespace listing_bench
