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

}  // namespace files
