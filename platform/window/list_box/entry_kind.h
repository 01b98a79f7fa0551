// What a screen reader is told an entry is, from the forms the directory
// listing gives its entries: a file (" name"), the parent directory
// ("[..]"), a drive ("[-c-]") or another directory ("[name]"). The kind is
// read out after the entry's text, which stays as it is shown.
#pragma once

#include <string_view>

namespace list_box {

// "file", "parent directory", "drive", "directory", or empty for a text of
// none of those forms (a list filled with other texts has no kinds).
std::string_view EntryKind(std::string_view text);

}  // namespace list_box
