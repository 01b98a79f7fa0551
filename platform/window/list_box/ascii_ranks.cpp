#include "platform/window/list_box/ascii_ranks.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/window/list_box/icu_collator.h"

namespace list_box {
namespace {

constexpr char first_plain = 0x20;
constexpr char last_plain = 0x7E;

int Sign(int value) { return (value > 0) - (value < 0); }

}  // namespace

bool AsciiRanks::IsPlain(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= first_plain && c <= last_plain; });
}

bool AsciiRanks::HasContraction(std::string_view text) const {
    return std::any_of(contractions_.begin(), contractions_.end(),
                       [text](const std::string& run) { return text.find(run) != std::string_view::npos; });
}

bool AsciiRanks::Covers(std::string_view text) const { return IsPlain(text) && !HasContraction(text); }

// Both orders are total preorders, so they agree on the whole probe set
// when they agree on each neighbouring pair of it in rank order. A probe of
// up to two characters is packed with its rank string into one integer: the
// ranks, first character high, then the characters, so that sorting the
// integers sorts the probes by rank string (no rank is 0, so a shorter probe
// goes before the longer ones it begins).
bool AsciiRanks::AgreesWith(const IcuCollator& collator, const std::vector<char>& chars) const {
    const auto rank_of = [this](char c) { return static_cast<std::uint32_t>(Rank(c)); };
    std::vector<std::uint32_t> probes{0};
    for (char a : chars) {
        const auto ua = static_cast<unsigned char>(a);
        probes.push_back(rank_of(a) << 24 | std::uint32_t{ua} << 8);
        for (char b : chars) {
            const char pair[2] = {a, b};
            if (HasContraction(std::string_view(pair, 2))) continue;
            probes.push_back(rank_of(a) << 24 | rank_of(b) << 16 | std::uint32_t{ua} << 8 | static_cast<unsigned char>(b));
        }
    }
    std::sort(probes.begin(), probes.end());
    const auto text = [](std::uint32_t probe, char* out) {
        out[0] = static_cast<char>(probe >> 8 & 0xFF);
        out[1] = static_cast<char>(probe & 0xFF);
        return std::string_view(out, (probe >> 24 == 0) ? 0 : (probe >> 16 & 0xFF) == 0 ? 1 : 2);
    };
    for (std::size_t i = 1; i < probes.size(); ++i) {
        char a[2];
        char b[2];
        const int by_collator = Sign(collator.CompareAscii(text(probes[i - 1], a), text(probes[i], b)));
        const int by_ranks = (probes[i - 1] >> 16) == (probes[i] >> 16) ? 0 : -1;
        if (by_collator != by_ranks) return false;
    }
    return true;
}

// The locale's runs are asked for only when the ranks alone disagree: most
// locales have none, and asking costs more than the whole check.
std::unique_ptr<const AsciiRanks> AsciiRanks::Derive(const IcuCollator& collator) {
    std::vector<char> chars;
    for (char c = first_plain; c <= last_plain; ++c) chars.push_back(c);
    auto compare = [&collator](char a, char b) {
        return collator.CompareAscii(std::string_view(&a, 1), std::string_view(&b, 1));
    };
    std::stable_sort(chars.begin(), chars.end(), [&](char a, char b) { return compare(a, b) < 0; });

    auto ranks = std::make_unique<AsciiRanks>();
    char rank = 1;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (i > 0 && compare(chars[i - 1], chars[i]) != 0) ++rank;
        ranks->rank_[static_cast<unsigned char>(chars[i])] = rank;
    }
    if (ranks->AgreesWith(collator, chars)) return ranks;
    ranks->contractions_ = collator.AsciiContractions();
    if (ranks->contractions_.empty() || !ranks->AgreesWith(collator, chars)) return nullptr;
    return ranks;
}

}  // namespace list_box
