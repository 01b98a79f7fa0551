// Matching a name against a search pattern, for the directory search.
//
// "*" matches any run of characters, "?" exactly one character (one UTF-8
// sequence, or one byte where the name is not valid UTF-8); every other byte
// matches itself, ASCII letters ignoring case.
#pragma once

#include <string_view>

namespace files {

bool HasWildcards(std::string_view pattern);
bool MatchesPattern(std::string_view pattern, std::string_view name);

// A pattern prepared for matching many names: "*" and "*" followed by a
// literal tail (such as "*.wav") are answered without the general match.
class Pattern {
public:
    explicit Pattern(std::string_view pattern);
    bool Matches(std::string_view name) const;

private:
    enum class Kind { Everything, Tail, General };
    std::string_view pattern_;
    std::string_view tail_;
    Kind kind_ = Kind::General;
};

}  // namespace files
