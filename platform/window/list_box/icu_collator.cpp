#include "platform/window/list_box/icu_collator.h"

#include <algorithm>

#include <QString>
#include <unicode/ucol.h>
#include <unicode/uset.h>

#include "platform/window/text/display_text.h"

namespace list_box {

std::unique_ptr<IcuCollator> IcuCollator::Open(const std::string& icu_locale) {
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open(icu_locale.c_str(), &status);
    if (U_FAILURE(status) || collator == nullptr) return nullptr;
    ucol_setStrength(collator, UCOL_SECONDARY);
    ucol_setAttribute(collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    if (U_FAILURE(status)) {
        ucol_close(collator);
        return nullptr;
    }
    return std::unique_ptr<IcuCollator>(new IcuCollator(collator));
}

IcuCollator::~IcuCollator() { ucol_close(collator_); }

void IcuCollator::SortKey(std::string_view bytes, std::string& key) const {
    const QString text = DisplayText(bytes);
    const auto* units = reinterpret_cast<const UChar*>(text.utf16());
    const auto length = static_cast<int32_t>(text.size());
    key.resize(std::max(key.capacity(), static_cast<std::size_t>(length) * 4 + 16));
    for (;;) {
        const int32_t needed = ucol_getSortKey(collator_, units, length, reinterpret_cast<uint8_t*>(key.data()),
                                               static_cast<int32_t>(key.size()));
        if (needed <= static_cast<int32_t>(key.size())) {
            // The key's own terminating zero byte is not needed for memcmp.
            key.resize(needed > 0 ? static_cast<std::size_t>(needed) - 1 : 0);
            return;
        }
        key.resize(static_cast<std::size_t>(needed));
    }
}

int IcuCollator::CompareAscii(std::string_view a, std::string_view b) const {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result = ucol_strcollUTF8(collator_, a.data(), static_cast<int32_t>(a.size()), b.data(),
                                                     static_cast<int32_t>(b.size()), &status);
    return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

std::vector<std::string> IcuCollator::AsciiContractions() const {
    std::vector<std::string> found;
    // The root collation joins no runs of ASCII; the locale's tailoring is
    // far smaller than the whole set of contractions, and quicker to ask.
    UErrorCode status = U_ZERO_ERROR;
    USet* contractions = ucol_getTailoredSet(collator_, &status);
    const int32_t items = U_SUCCESS(status) ? uset_getItemCount(contractions) : 0;
    for (int32_t i = 0; i < items; ++i) {
        UChar32 start = 0;
        UChar32 end = 0;
        UChar units[64];
        status = U_ZERO_ERROR;
        const int32_t length = uset_getItem(contractions, i, &start, &end, units, 64, &status);
        if (U_FAILURE(status) || length < 2) continue;  // a range of single characters, or too long to matter
        std::string ascii;
        for (int32_t k = 0; k < length && units[k] >= 0x20 && units[k] <= 0x7E; ++k) ascii += static_cast<char>(units[k]);
        if (ascii.size() == static_cast<std::size_t>(length)) found.push_back(ascii);
    }
    uset_close(contractions);
    return found;
}

}  // namespace list_box
