#include "platform/window/list_box/ascii_ranks.h"

#include <algorithm>
#include <vector>

#include "platform/window/list_box/icu_collator.h"

namespace list_box {
namespace {

constexpr char first_plain = 0x20;
constexpr char last_plain = 0x7E;

int Sign(int value) { return (value > 0) - (value < 0); }

int CompareRankStrings(const std::string& a, const std::string& b) { return Sign(a.compare(b)); }

}  // namespace

bool AsciiRanks::IsPlain(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= first_plain && c <= last_plain; });
}

bool AsciiRanks::HasContraction(std::string_view text) const {
    return std::any_of(contractions_.begin(), contractions_.end(),
                       [text](const std::string& run) { return text.find(run) != std::string_view::npos; });
}

bool AsciiRanks::Covers(std::string_view text) const { return IsPlain(text) && !HasContraction(text); }

std::string AsciiRanks::Key(std::string_view plain_text) const {
    std::string key(plain_text.size(), '\0');
    std::transform(plain_text.begin(), plain_text.end(), key.begin(),
                   [this](char c) { return rank_[static_cast<unsigned char>(c)]; });
    return key;
}

// Both orders are total preorders, so they agree on the whole probe set
// when they agree on each neighbouring pair of it in rank order.
bool AsciiRanks::AgreesWith(const IcuCollator& collator, const std::vector<char>& chars) const {
    std::vector<std::string> probes{""};
    for (char a : chars) {
        probes.emplace_back(1, a);
        for (char b : chars) {
            std::string probe{a, b};
            if (!HasContraction(probe)) probes.push_back(std::move(probe));
        }
    }
    std::vector<std::string> keys;
    for (const auto& probe : probes) keys.push_back(Key(probe));
    std::vector<std::size_t> order(probes.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    for (std::size_t i = 1; i < order.size(); ++i) {
        const std::size_t a = order[i - 1];
        const std::size_t b = order[i];
        const int by_collator = Sign(collator.CompareAscii(probes[a], probes[b]));
        if (by_collator != CompareRankStrings(keys[a], keys[b])) return false;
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
