// Decoding of the system's 8-bit code page (Japanese, code page 932) for
// display, through glibc's iconv.
#pragma once

#include <string>
#include <string_view>

namespace text {

// Decodes bytes as CP932 into UTF-8. A byte that does not start a valid
// CP932 character becomes U+FFFD and decoding goes on with the next byte.
// If the converter is not available at all, bytes below 0x80 are kept and
// every other byte becomes U+FFFD. Never throws except std::bad_alloc.
// Any thread; each thread keeps its own converter.
std::string DecodeCp932ToUtf8(std::string_view bytes);

}  // namespace text
