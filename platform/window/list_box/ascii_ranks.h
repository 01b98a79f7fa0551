// A fast path of a locale collator for texts of plain ASCII (0x20-0x7E): each
// character's rank in the collator's own order, so that comparing the rank
// strings gives the collator's result without asking it. A locale that
// collates some runs of ASCII as one (Danish "aa", Czech "ch") keeps its fast
// path for the texts without such a run.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace list_box {

class IcuCollator;

class AsciiRanks {
public:
    // Ranks the printable ASCII characters with collator and checks the ranks
    // against it on every text of up to two such characters that holds none
    // of its contractions. Returns null when they disagree, so that the
    // caller keeps to the collator.
    static std::unique_ptr<const AsciiRanks> Derive(const IcuCollator& collator);

    static bool IsPlain(std::string_view text);
    // Whether the ranks order text as the collator would: plain, and without
    // a contraction of the locale.
    bool Covers(std::string_view text) const;
    // One plain character's rank, at least 1.
    unsigned char Rank(char plain) const { return static_cast<unsigned char>(rank_[static_cast<unsigned char>(plain) & 0x7F]); }

private:
    bool HasContraction(std::string_view text) const;
    bool AgreesWith(const IcuCollator& collator, const std::vector<char>& chars) const;

    std::array<char, 128> rank_{};
    std::vector<std::string> contractions_;
};

}  // namespace list_box
