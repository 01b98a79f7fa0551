#include "bench/listing/floors.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

namespace listing_bench {
namespace {

std::vector<std::string> ReadNames(const std::string& directory, bool stat_each)
{
    std::vector<std::string> names;
    DIR* entries = ::opendir(directory.c_str());
    if (entries == nullptr) {
        return names;
    }
    while (const dirent* entry = ::readdir(entries)) {
        if (stat_each) {
            struct stat info {};
            if (::fstatat(::dirfd(entries), entry->d_name, &info, 0) != 0) {
                continue;
            }
        }
        names.emplace_back(entry->d_name);
    }
    ::closedir(entries);
    return names;
}

std::size_t Sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return ::strcasecmp(a.c_str(), b.c_str()) < 0; });
    return names.size();
}

}  // namespace

std::size_t ReadAndSort(const std::string& directory)
{
    return Sorted(ReadNames(directory, false));
}

std::size_t ReadStatAndSort(const std::string& directory)
{
    return Sorted(ReadNames(directory, true));
}

}  // namespace listing_bench
