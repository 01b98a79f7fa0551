#include "platform/help/help_file.h"

#include "platform/help/viewer_bounds.h"

#include <algorithm>
#include <optional>

namespace {

constexpr std::string_view header_line = "HELP 1";
constexpr std::string_view topic_marker = "@topic ";
constexpr std::string_view utf8_bom = "\xEF\xBB\xBF";

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, and
// no control characters besides tab, line feed and carriage return. A binary
// file fails here even when it happens to begin with the header line.
bool IsCleanText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            if ((lead < 0x20 && lead != '\t' && lead != '\n' && lead != '\r') || lead == 0x7F) return false;
            ++i;
            continue;
        }
        std::size_t length = 0;
        char32_t code = 0;
        char32_t least = 0;
        if (lead >= 0xC2 && lead <= 0xDF) { length = 2; code = lead & 0x1F; least = 0x80; }
        else if (lead >= 0xE0 && lead <= 0xEF) { length = 3; code = lead & 0x0F; least = 0x800; }
        else if (lead >= 0xF0 && lead <= 0xF4) { length = 4; code = lead & 0x07; least = 0x10000; }
        else return false;
        if (text.size() - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        if (code >= 0x80 && code < 0xA0) return false;  // C1 controls
        i += length;
    }
    return true;
}

std::string_view TrimRight(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

std::optional<DWORD> ParseHex(std::string_view digits) {
    if (digits.starts_with("0x") || digits.starts_with("0X")) digits.remove_prefix(2);
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    DWORD value = 0;
    for (const char c : digits) {
        int digit = 0;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return std::nullopt;
        value = (value << 4) | static_cast<DWORD>(digit);
    }
    return value;
}

// "@topic <hex> <title>", already trimmed on the right.
std::optional<HelpTopic> ParseMarker(std::string_view line) {
    if (!line.starts_with(topic_marker)) return std::nullopt;
    line.remove_prefix(topic_marker.size());
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const std::optional<DWORD> context = ParseHex(line.substr(0, space));
    std::string_view title = line.substr(space + 1);
    while (!title.empty() && title.front() == ' ') title.remove_prefix(1);
    if (!context || title.empty()) return std::nullopt;
    return HelpTopic{*context, std::string(title), {}};
}

bool IsBlankOrComment(std::string_view line) {
    line = TrimRight(line);
    return line.empty() || line.front() == ';';
}

}  // namespace

const HelpTopic* HelpFile::Find(DWORD_PTR context) const {
    const auto found = std::find_if(topics.begin(), topics.end(),
                                    [context](const HelpTopic& topic) { return topic.context == context; });
    return found == topics.end() ? nullptr : &*found;
}

HelpFileOrFault ParseHelpFile(std::string_view text) {
    if (text.starts_with(utf8_bom)) text.remove_prefix(utf8_bom.size());
    if (!IsCleanText(text)) return HelpFault::format;

    HelpFile file;
    bool header_seen = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        if (!header_seen) {
            if (TrimRight(line) != header_line) return HelpFault::format;
            header_seen = true;
        } else if (line.starts_with('@')) {
            std::optional<HelpTopic> topic = ParseMarker(TrimRight(line));
            if (!topic || file.Find(topic->context)) return HelpFault::format;
            file.topics.push_back(std::move(*topic));
        } else if (!file.topics.empty()) {
            std::string& html = file.topics.back().html;
            html.append(line);
            html.push_back('\n');
        } else if (!IsBlankOrComment(line)) {
            return HelpFault::format;
        }
    }
    if (file.topics.empty()) return HelpFault::format;
    for (const HelpTopic& topic : file.topics) {
        if (!WithinViewerBounds(topic.html)) return HelpFault::format;
    }
    return file;
}
