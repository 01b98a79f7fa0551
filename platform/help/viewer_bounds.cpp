#include "platform/help/viewer_bounds.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The lead byte of a kana, a CJK ideograph or a full-width form (U+3000 to
// U+9FFF, U+F000 to U+FFFF): a line may break before any of them, so they
// end a word as a blank does. Japanese text has no blanks at all.
bool BeginsBreakableCharacter(char c) {
    const auto lead = static_cast<unsigned char>(c);
    return (lead >= 0xE3 && lead <= 0xE9) || lead == 0xEF;
}

// Elements that never hold others, and those whose end tag may be left out
// (the next one of their kind closes them): neither nests.
bool Nests(std::string_view name) {
    static constexpr std::string_view flat[] = {
        "area", "base", "br", "col", "colgroup", "dd", "dt", "embed", "hr", "img", "input", "li", "link",
        "meta", "option", "p", "param", "source", "tbody", "td", "tfoot", "th", "thead", "tr", "track", "wbr"};
    return std::find(std::begin(flat), std::end(flat), name) == std::end(flat);
}

// Elements that begin a new block, cell or line, where the word being laid
// out ends. Every other tag runs on in the line: inline elements, pictures
// (a line does not break beside one) and names the layout does not know,
// which it passes over as if they were not there.
bool BreaksLine(std::string_view name) {
    static constexpr std::string_view breaking[] = {
        "address", "blockquote", "body", "br", "center", "dd", "div", "dl", "dt", "h1", "h2", "h3", "h4",
        "h5", "h6", "head", "hr", "html", "li", "ol", "p", "pre", "table", "tbody", "td", "tfoot", "th",
        "thead", "title", "tr", "ul"};
    return std::find(std::begin(breaking), std::end(breaking), name) != std::end(breaking);
}

// Whether a number in this text of a tag or a style sheet has more
// significant digits than the bound. Digits that follow a letter, a digit, a
// "#", a "." or "topic:" are no length: names, colours, fractions and the
// context numbers of links.
bool HasHugeNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        const char before = i > 0 ? text[i - 1] : ' ';
        const bool length = !std::isalnum(static_cast<unsigned char>(before)) && before != '#' && before != '.' &&
                            !text.substr(0, i).ends_with("topic:");
        while (i < text.size() && text[i] == '0') ++i;
        std::size_t digits = 0;
        for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) ++digits;
        if (length && digits > max_help_number_digits) return true;
    }
    return false;
}

// The columns a cell spans: the value of its colspan attribute, at least 1.
// A cell spanning many columns costs the layout as much as that many cells.
std::size_t ColumnsSpanned(std::string_view tag_text) {
    std::string lower(tag_text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::size_t at = lower.find("colspan");
    if (at == std::string::npos) return 1;
    at += 7;
    while (at < lower.size() && (IsBlank(lower[at]) || lower[at] == '=' || lower[at] == '"' || lower[at] == '\'')) ++at;
    std::size_t span = 0;
    for (; at < lower.size() && std::isdigit(static_cast<unsigned char>(lower[at])); ++at) {
        span = std::min<std::size_t>(span * 10 + static_cast<std::size_t>(lower[at] - '0'), max_help_cells + 1);
    }
    return std::max<std::size_t>(span, 1);
}

struct Tag {
    std::string name;  // lower case
    bool closing = false;
    bool self_closing = false;
    std::size_t end = 0;  // just past the ">"
};

// The tag at html[at] == '<'; an empty name for a comment, a declaration or
// a "<" that begins no tag.
Tag ReadTag(std::string_view html, std::size_t at) {
    Tag tag;
    if (html.substr(at, 4) == "<!--") {
        const std::size_t close = html.find("-->", at + 4);
        tag.end = close == std::string_view::npos ? html.size() : close + 3;
        return tag;
    }
    std::size_t i = at + 1;
    if (i < html.size() && html[i] == '/') {
        tag.closing = true;
        ++i;
    }
    while (i < html.size() && std::isalnum(static_cast<unsigned char>(html[i]))) {
        tag.name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(html[i]))));
        ++i;
    }
    const std::size_t close = html.find('>', i);
    tag.end = close == std::string_view::npos ? html.size() : close + 1;
    tag.self_closing = close != std::string_view::npos && close > at && html[close - 1] == '/';
    return tag;
}

}  // namespace

bool WithinViewerBounds(std::string_view html) {
    std::size_t depth = 0, tables = 0, cells = 0, word = 0;
    std::size_t i = 0;
    bool in_style = false;
    while (i < html.size()) {
        if (html[i] != '<') {
            if (in_style) {
                const std::size_t next = std::min(html.find('<', i), html.size());
                if (HasHugeNumber(html.substr(i, next - i))) return false;
                i = next;
                continue;
            }
            word = IsBlank(html[i]) || BeginsBreakableCharacter(html[i]) ? 0 : word + 1;
            if (word > max_help_word_bytes) return false;
            ++i;
            continue;
        }
        const Tag tag = ReadTag(html, i);
        const std::string_view tag_text = html.substr(i, tag.end - i);
        if (html.substr(i, 4) != "<!--" && HasHugeNumber(tag_text)) return false;
        i = tag.end;
        if (tag.name.empty()) continue;
        if (tag.name == "style") in_style = !tag.closing && !tag.self_closing;
        if (BreaksLine(tag.name)) word = 0;
        if (tag.closing) {
            if (Nests(tag.name) && depth > 0) --depth;
            if (tag.name == "table" && tables > 0) --tables;
            continue;
        }
        if (tag.name == "td" || tag.name == "th") cells += ColumnsSpanned(tag_text);
        if (tag.name == "table") ++tables;
        if (Nests(tag.name) && !tag.self_closing) ++depth;
        if (depth > max_help_nesting || tables > max_help_table_nesting || cells > max_help_cells) return false;
    }
    return true;
}
