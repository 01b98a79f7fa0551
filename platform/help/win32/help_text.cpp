#include "platform/help/win32/help_text.h"

#include <cctype>
#include <cstdlib>

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The tag's name, lower-case, without "/" or attributes.
std::string TagName(std::string_view tag) {
    std::size_t start = 0;
    if (start < tag.size() && tag[start] == '/') ++start;
    std::string name;
    for (std::size_t i = start; i < tag.size() && std::isalnum(static_cast<unsigned char>(tag[i])); ++i) {
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(tag[i])));
    }
    return name;
}

bool IsBlock(const std::string& name) {
    return name == "p" || name == "br" || name == "div" || name == "tr" || name == "table" || name == "ul" ||
           name == "ol" || name == "h1" || name == "h2" || name == "h3" || name == "h4" || name == "li" ||
           name == "pre" || name == "dl" || name == "dt" || name == "dd";
}

void AppendUtf8(std::string& out, unsigned long code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x110000) {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The character a reference between "&" and ";" names; false when unknown.
bool Reference(std::string_view name, std::string& out) {
    struct Named {
        std::string_view name;
        unsigned long code;
    };
    static constexpr Named kNamed[] = {{"amp", '&'},    {"lt", '<'},      {"gt", '>'},     {"quot", '"'},
                                       {"apos", '\''},  {"nbsp", 0xA0},   {"mdash", 0x2014}, {"ndash", 0x2013},
                                       {"hellip", 0x2026}, {"rarr", 0x2192}, {"larr", 0x2190}, {"copy", 0xA9}};
    if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string digits(name.substr(hex ? 2 : 1));
        char* end = nullptr;
        unsigned long code = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
        if (digits.empty() || *end != '\0') return false;
        // As a browser reads them: NUL would end the window's text there, and
        // a surrogate's bytes are no UTF-8, which would have the whole topic
        // read in the fallback code page.
        if (code == 0 || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) code = 0xFFFD;
        AppendUtf8(out, code);
        return true;
    }
    for (const Named& named : kNamed) {
        if (named.name == name) {
            AppendUtf8(out, named.code);
            return true;
        }
    }
    return false;
}

void EndLine(std::string& out) {
    if (!out.empty() && !out.ends_with(kLineEnd)) out += kLineEnd;
}

}  // namespace

std::string HelpPlainText(std::string_view html) {
    std::string out;
    bool space = false;  // white space seen since the last character
    for (std::size_t i = 0; i < html.size(); ++i) {
        const char c = html[i];
        if (c == '<') {
            const std::size_t close = html.find('>', i);
            if (close == std::string_view::npos) break;
            const std::string_view tag = html.substr(i + 1, close - i - 1);
            const std::string name = TagName(tag);
            const bool closing = !tag.empty() && tag[0] == '/';
            if (IsBlock(name)) {
                EndLine(out);
                if (!closing && name == "li") out += "・";
                if (closing && (name == "p" || name[0] == 'h' || name == "table" || name == "ul")) out += kLineEnd;
            } else if ((name == "td" || name == "th") && closing) {
                out += '\t';
            }
            space = false;
            i = close;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            space = true;
            continue;
        }
        if (space && !out.empty() && !out.ends_with(kLineEnd) && !out.ends_with('\t')) out += ' ';
        space = false;
        if (c == '&') {
            const std::size_t semicolon = html.find(';', i);
            if (semicolon != std::string_view::npos && semicolon - i <= 10 && Reference(html.substr(i + 1, semicolon - i - 1), out)) {
                i = semicolon;
                continue;
            }
        }
        out += c;
    }
    while (out.ends_with(kLineEnd)) out.resize(out.size() - kLineEnd.size());
    return out;
}
