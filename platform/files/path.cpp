/*
 * Path helpers that work on the text alone and never ask the file system, so "..", links and
 * repeated slashes are not resolved.
 */
#include "platform/files/path.h"

namespace files {

bool IsUnder(std::string_view root, std::string_view path)
{
    // The root already ends in a slash, so the boundary test below would look one byte too far: at
    // the "m" of "/media".
    if (root == "/") {
        return !path.empty() && path.front() == '/';
    }
    if (path.substr(0, root.size()) != root) {
        return false;
    }
    return path.size() == root.size() || path[root.size()] == '/';
}

SplitPattern Split(std::string_view pattern)
{
    const auto slash = pattern.rfind('/');
    if (slash == std::string_view::npos) {
        return {".", std::string(pattern)};
    }
    const std::string_view directory = slash == 0 ? std::string_view("/") : pattern.substr(0, slash);
    return {std::string(directory), std::string(pattern.substr(slash + 1))};
}

std::string Join(std::string_view directory, std::string_view name)
{
    std::string joined(directory);
    if (joined.empty() || joined.back() != '/') {
        joined += '/';
    }
    joined += name;
    return joined;
}

}  // namespace files
