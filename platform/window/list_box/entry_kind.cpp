#include "platform/window/list_box/entry_kind.h"

namespace list_box {

namespace {

bool IsDriveText(std::string_view text) {
    return text.size() == 5 && text.starts_with("[-") && text.ends_with("-]") && text[2] >= 'a' && text[2] <= 'z';
}

}  // namespace

std::string_view EntryKind(std::string_view text) {
    if (text.size() > 1 && text.front() == ' ') return "file";
    if (text.size() < 2 || text.front() != '[' || text.back() != ']') return {};
    if (text == "[..]") return "parent directory";
    // A directory named "-c-" reads as the drive, as it also opens as one.
    if (IsDriveText(text)) return "drive";
    return "directory";
}

}  // namespace list_box
