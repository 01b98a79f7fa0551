// The order of a sorted list box: case-insensitive, in the user's locale,
// with every text that begins with a space before every text that begins
// with "[", and a fixed order among texts that collate equal.
//
// Texts are compared first by the kind of their first character (nothing,
// then a space, then "[", then anything else), because some collators give a
// space or "[" no weight of their own and would mix the kinds. Within a kind
// the rest of the text (after the space or "[") is collated as it is shown
// (DisplayText), ignoring case, by ICU's collator for the locale; texts that
// still compare equal are ordered by their bytes. The C and POSIX locales
// compare the bytes with A-Z folded to a-z.
//
// Plain ASCII texts skip the collator when the locale allows it: their
// characters' ranks in the collator's own order give the same result at a
// fraction of the cost (ascii_ranks.h).
//
// Not thread-safe: keys cache the collator's sort key on first use.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace list_box {

class AsciiRanks;
class IcuCollator;

struct SortKey {
    // What bytes holds: the weights of the fast path (ASCII ranks, or folded
    // bytes in the C locale), or the collator's sort key.
    enum Space : std::uint8_t { weights, collation };

    std::uint8_t kind = 0;
    std::uint8_t space = weights;
    std::string bytes;
    // The first 16 bytes of bytes, big-endian, zero-padded: two integer
    // comparisons order most pairs of keys of one space.
    std::uint64_t head[2] = {0, 0};
    // For a key of weights, the collator's key, made when a key of the other
    // space has to be compared with it.
    mutable std::optional<std::string> collated;
};

class EntryOrder {
public:
    // A locale name as LANG spells it ("ja_JP.UTF-8", "de_DE", "C").
    explicit EntryOrder(std::string_view locale_name);
    ~EntryOrder();
    EntryOrder(const EntryOrder&) = delete;
    EntryOrder& operator=(const EntryOrder&) = delete;

    // The first of LC_ALL, LC_COLLATE and LANG that is set and not empty, else "C".
    static std::string LocaleNameFromEnvironment();

    SortKey MakeKey(std::string_view text) const;
    // Orders a and b by kind and head alone when that decides: negative or
    // positive, or zero when the full comparison must decide.
    static int CompareHeads(const SortKey& a, const SortKey& b);
    // Negative, zero or positive; zero only for texts of the same bytes.
    int Compare(std::string_view a_text, const SortKey& a, std::string_view b_text, const SortKey& b) const;

    // Whether a locale collator is in use, and whether plain ASCII texts skip it.
    bool uses_collator() const { return collator_ != nullptr; }
    bool has_ascii_fast_path() const { return ranks_ != nullptr; }

private:
    const std::string& Collated(std::string_view text, const SortKey& key) const;

    std::unique_ptr<IcuCollator> collator_;
    std::unique_ptr<const AsciiRanks> ranks_;
};

}  // namespace list_box
