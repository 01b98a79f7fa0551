// Strict UTF-8 validation, as the display rule needs it: a text is shown as
// UTF-8 only when every byte of it belongs to a well-formed sequence.
#pragma once

#include <string_view>

namespace text {

// True when bytes is well-formed UTF-8: no stray continuation bytes, no
// truncated sequence, no overlong form, no surrogate, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

}  // namespace text
