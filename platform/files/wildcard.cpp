#include "platform/files/wildcard.h"

#include <cstddef>

namespace files {
namespace {

unsigned char Folded(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 'A' && byte <= 'Z') ? static_cast<unsigned char>(byte + ('a' - 'A')) : byte;
}

// The length of the character that starts at name[at]: a whole UTF-8
// sequence when one is there, a single byte otherwise.
std::size_t CharacterLength(std::string_view name, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(name[at]);
    std::size_t length = 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    }
    if (at + length > name.size()) {
        return 1;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(name[at + i]) & 0xC0) != 0x80) {
            return 1;
        }
    }
    return length;
}

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Folded(a[i]) != Folded(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool HasWildcards(std::string_view pattern)
{
    return pattern.find_first_of("*?") != std::string_view::npos;
}

// The classic backtracking match: on a mismatch after a "*", let that star
// swallow one more character of the name and try again. Linear for patterns
// with one star such as "*.wav".
bool MatchesPattern(std::string_view pattern, std::string_view name)
{
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t star = std::string_view::npos;
    std::size_t resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            n += CharacterLength(name, n);
        } else if (p < pattern.size() && Folded(pattern[p]) == Folded(name[n])) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            resume += CharacterLength(name, resume);
            n = resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

Pattern::Pattern(std::string_view pattern) : pattern_(pattern)
{
    if (pattern == "*") {
        kind_ = Kind::Everything;
    } else if (pattern.size() > 1 && pattern.front() == '*' && !HasWildcards(pattern.substr(1))) {
        kind_ = Kind::Tail;
        tail_ = pattern.substr(1);
    }
}

bool Pattern::Matches(std::string_view name) const
{
    switch (kind_) {
    case Kind::Everything:
        return true;
    case Kind::Tail:
        return name.size() >= tail_.size() && SameIgnoringCase(tail_, name.substr(name.size() - tail_.size()));
    case Kind::General:
        break;
    }
    return MatchesPattern(pattern_, name);
}

}  // namespace files
