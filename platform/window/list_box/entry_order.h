// The order of a sorted list box: case-insensitive, in the user's locale,
// with every text that begins with a space before every text that begins
// with "[", and a fixed order among texts that collate equal.
//
// Texts are compared first by their kind (nothing, then a space, then the
// parent directory "[..]", then any other "[", then anything else), because
// some collators give a space or "[" no weight of their own and would mix the
// kinds. Within a kind the rest of the text is collated as it is shown
// (DisplayText), ignoring case, by ICU's collator for the locale; texts that
// still compare equal are ordered by their bytes. The C and POSIX locales
// compare the bytes with A-Z folded to a-z.
//
// The rest of a bracketed text is what lies inside the brackets, so that a
// name comes before the longer names it begins ("[lib]", "[lib32]") whatever
// the locale makes of "]", and a drive entry "[-c-]" is collated as its
// letter "c", among the directories.
//
// Plain ASCII texts skip the collator when the locale allows it: each byte's
// rank in the collator's own order (ascii_ranks.h) gives the same result at a
// fraction of the cost. Such a text needs no key of its own: its weights are
// its bytes looked up in one table.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace list_box {

class AsciiRanks;
class IcuCollator;

// What of a text is compared, and how.
struct KeyParts {
    // How the rest is compared: by the weights of its bytes, or by the
    // collator's sort key.
    enum Space : std::uint8_t { weights, collation };

    std::uint8_t kind = 0;
    std::uint8_t space = weights;
    std::string_view rest;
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

    KeyParts Classify(std::string_view text) const;
    // The collator's sort key of a rest, written over key (which keeps its
    // storage from call to call). Only for a locale with a collator.
    void CollationKey(std::string_view rest, std::string& key) const;
    // The first 16 bytes of a key, big-endian and zero-padded: two integer
    // comparisons order most pairs of one kind and space. For the space of
    // weights, pass the rest; for collation, the collator's key.
    void Head(const KeyParts& parts, std::string_view collation_key, std::uint64_t head[2]) const;
    // Negative, zero or positive: two rests of the space of weights.
    int CompareWeights(std::string_view a, std::string_view b) const;

    // The whole comparison of two texts: negative, zero or positive, zero
    // only for texts of the same bytes. The list itself keeps keys and heads
    // and compares them in the same way.
    int Compare(std::string_view a, std::string_view b) const;

    // Whether a locale collator is in use, and whether plain ASCII texts skip it.
    bool uses_collator() const { return collator_ != nullptr; }
    bool has_ascii_fast_path() const { return fast_path_; }

private:
    std::unique_ptr<IcuCollator> collator_;
    std::unique_ptr<const AsciiRanks> ranks_;
    bool fast_path_ = false;
    // The weight of each byte in the space of weights: ASCII case folded in
    // the C locale, the collator's rank of each plain character otherwise.
    std::array<unsigned char, 256> weight_{};
};

}  // namespace list_box
