// A locale's collator from ICU, case-insensitive (secondary strength) with
// spaces and punctuation weighed as characters: the comparison the sorted
// list box uses beyond plain ASCII. Its sort keys are byte strings that
// compare with memcmp, so the list can order most pairs by their first bytes.
// Not thread-safe; nothing here throws but std::bad_alloc.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct UCollator;

namespace list_box {

class IcuCollator {
public:
    // Null when ICU has no collator for the locale (language_TERRITORY).
    static std::unique_ptr<IcuCollator> Open(const std::string& icu_locale);
    ~IcuCollator();
    IcuCollator(const IcuCollator&) = delete;
    IcuCollator& operator=(const IcuCollator&) = delete;

    // The sort key of a text shown as DisplayText shows the bytes, written
    // over key, whose storage is reused.
    void SortKey(std::string_view bytes, std::string& key) const;
    // Negative, zero or positive, for texts of ASCII characters.
    int CompareAscii(std::string_view a, std::string_view b) const;
    // The runs of printable ASCII characters that the locale's own rules
    // collate as one (contractions, such as Danish "aa").
    std::vector<std::string> AsciiContractions() const;

private:
    explicit IcuCollator(UCollator* collator) : collator_(collator) {}
    UCollator* collator_;
};

}  // namespace list_box
