/*
 * Measures baseline costs by doing the bare work of a listing and returning only the number of
 * names. The three entry points share one directory reader; two sort the raw names, and the third
 * turns each name into a collation key and sorts the keys. An unreadable directory counts as zero
 * names.
 */
#include "bench/listing/floors.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>

#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <string>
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
            // With no flags the stat follows symbolic links, so a dangling link fails here and is
            // left out of the count.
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

struct Collator {
    explicit Collator(const std::string& locale)
    {
        // The encoding and modifier are cut off: "ja_JP.UTF-8" becomes "ja_JP". A name with
        // neither stays whole, since substr accepts npos as its length.
        const std::string name = locale.substr(0, locale.find_first_of(".@"));
        UErrorCode status = U_ZERO_ERROR;
        collator = ucol_open(name == "C" || name == "POSIX" ? "" : name.c_str(), &status);
        // Secondary strength tells accents apart but not case; the next attribute makes blanks and
        // punctuation count too.
        ucol_setStrength(collator, UCOL_SECONDARY);
        ucol_setAttribute(collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    }
    ~Collator() { ucol_close(collator); }
    UCollator* collator = nullptr;
};

std::string SortKey(UCollator* collator, const std::string& name, std::vector<UChar>& units)
{
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    // UTF-8 never turns into more UTF-16 units than it has bytes, so this always fits, with one
    // unit for the terminator. The caller's buffer is reused from name to name.
    units.resize(name.size() + 1);
    u_strFromUTF8Lenient(units.data(), static_cast<int32_t>(units.size()), &length, name.data(),
                         static_cast<int32_t>(name.size()), &status);
    // A first guess at the key's size, 56 bytes for 10 units; if ICU reports that it needs more,
    // the key is made again at exactly that size.
    std::string key(static_cast<std::size_t>(length) * 4 + 16, '\0');
    int32_t needed = ucol_getSortKey(collator, units.data(), length, reinterpret_cast<uint8_t*>(key.data()),
                                     static_cast<int32_t>(key.size()));
    if (needed > static_cast<int32_t>(key.size())) {
        key.resize(static_cast<std::size_t>(needed));
        needed = ucol_getSortKey(collator, units.data(), length, reinterpret_cast<uint8_t*>(key.data()), needed);
    }
    key.resize(static_cast<std::size_t>(needed));
    return key;
}

}  // namespace

std::size_t ReadKeyAndSort(const std::string& directory, const std::string& locale)
{
    // Built once, from the first call's locale, so repeated runs do not pay for opening it; later
    // calls keep that collator whatever locale they pass.
    static Collator collator(locale);
    const std::vector<std::string> names = ReadNames(directory, false);
    std::vector<std::string> keys;
    keys.reserve(names.size());
    std::vector<UChar> units;
    for (const std::string& name : names) {
        keys.push_back(SortKey(collator.collator, name, units));
    }
    // Sort keys compare bytewise in collation order, so plain string comparison is enough.
    std::sort(keys.begin(), keys.end());
    return keys.size();
}

std::size_t ReadAndSort(const std::string& directory)
{
    return Sorted(ReadNames(directory, false));
}

std::size_t ReadStatAndSort(const std::string& directory)
{
    return Sorted(ReadNames(directory, true));
}

}  // namespace listing_bench
