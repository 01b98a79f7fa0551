// What a directory search reports, gathered for assertions.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/files/find_file.h"

namespace test_files {

using Found = std::vector<std::pair<std::string, DWORD>>;

// Every match of pattern in the order reported, with its attributes; the
// search is closed afterwards.
inline Found SearchAll(const char* pattern)
{
    Found found;
    WIN32_FIND_DATAA data;
    const HANDLE search = FindFirstFileA(pattern, &data);
    if (search == INVALID_HANDLE_VALUE) {
        return found;
    }
    do {
        found.emplace_back(data.cFileName, data.dwFileAttributes);
    } while (FindNextFileA(search, &data));
    FindClose(search);
    return found;
}

inline std::vector<std::string> Names(const Found& found)
{
    std::vector<std::string> names;
    for (const auto& entry : found) {
        names.push_back(entry.first);
    }
    return names;
}

}  // namespace test_files
