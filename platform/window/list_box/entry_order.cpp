#include "platform/window/list_box/entry_order.h"

#include <algorithm>
#include <cstdlib>

#include <QLocale>
#include <QString>

#include "platform/window/list_box/ascii_ranks.h"
#include "platform/window/list_box/icu_collator.h"

namespace list_box {
namespace {

enum Kind : std::uint8_t { kind_empty, kind_space, kind_parent, kind_bracket, kind_other };

Kind KindOf(std::string_view text) {
    if (text.empty()) return kind_empty;
    if (text.front() == ' ') return kind_space;
    if (text == "[..]") return kind_parent;
    if (text.front() == '[') return kind_bracket;
    return kind_other;
}

bool IsDriveEntry(std::string_view text) {
    return text.size() == 5 && text.substr(0, 2) == "[-" && text[2] >= 'a' && text[2] <= 'z' && text.substr(3) == "-]";
}

// The part of the text that is collated: the kind already orders by the
// leading space or "[", so only what follows it is compared, and of a
// bracketed text only what the brackets hold.
std::string_view RestOf(std::string_view text, std::uint8_t kind) {
    switch (kind) {
        case kind_space: return text.substr(1);
        case kind_parent: return {};
        case kind_bracket:
            if (IsDriveEntry(text)) return text.substr(2, 1);
            text.remove_prefix(1);
            if (!text.empty() && text.back() == ']') text.remove_suffix(1);
            return text;
        default: return text;
    }
}

bool IsCLocale(std::string_view name) {
    return name.empty() || name == "C" || name == "POSIX" || name.substr(0, 2) == "C.";
}

int Sign(int value) { return (value > 0) - (value < 0); }

void PackHead(std::string_view bytes, const std::array<unsigned char, 256>* weight, std::uint64_t head[2]) {
    head[0] = head[1] = 0;
    const std::size_t n = std::min<std::size_t>(16, bytes.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        const std::uint64_t value = weight != nullptr ? (*weight)[byte] : byte;
        head[i / 8] |= value << (8 * (7 - i % 8));
    }
}

}  // namespace

EntryOrder::EntryOrder(std::string_view locale_name) {
    for (int byte = 0; byte < 256; ++byte) {
        weight_[byte] = static_cast<unsigned char>(byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte);
    }
    if (IsCLocale(locale_name)) return;
    // QLocale reads the name as LANG spells it, codeset and modifier included.
    const QLocale locale(QString::fromUtf8(locale_name.data(), static_cast<qsizetype>(locale_name.size())));
    if (locale.language() == QLocale::C) return;
    collator_ = IcuCollator::Open(locale.name().toStdString());
    if (!collator_) return;
    ranks_ = AsciiRanks::Derive(*collator_);
    fast_path_ = ranks_ != nullptr;
    if (fast_path_) {
        for (char c = 0x20; c <= 0x7E; ++c) weight_[static_cast<unsigned char>(c)] = ranks_->Rank(c);
    }
}

EntryOrder::~EntryOrder() = default;

std::string EntryOrder::LocaleNameFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return value;
    }
    return "C";
}

KeyParts EntryOrder::Classify(std::string_view text) const {
    KeyParts parts;
    parts.kind = KindOf(text);
    parts.rest = RestOf(text, parts.kind);
    if (collator_ && !(fast_path_ && ranks_->Covers(parts.rest))) parts.space = KeyParts::collation;
    return parts;
}

void EntryOrder::CollationKey(std::string_view rest, std::string& key) const { collator_->SortKey(rest, key); }

void EntryOrder::Head(const KeyParts& parts, std::string_view collation_key, std::uint64_t head[2]) const {
    if (parts.space == KeyParts::collation) {
        PackHead(collation_key, nullptr, head);
    } else {
        PackHead(parts.rest, &weight_, head);
    }
}

int EntryOrder::CompareWeights(std::string_view a, std::string_view b) const {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char wa = weight_[static_cast<unsigned char>(a[i])];
        const unsigned char wb = weight_[static_cast<unsigned char>(b[i])];
        if (wa != wb) return wa < wb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

int EntryOrder::Compare(std::string_view a, std::string_view b) const {
    const KeyParts pa = Classify(a);
    const KeyParts pb = Classify(b);
    if (pa.kind != pb.kind) return pa.kind < pb.kind ? -1 : 1;
    int result = 0;
    if (pa.space == KeyParts::weights && pb.space == KeyParts::weights) {
        result = CompareWeights(pa.rest, pb.rest);
    } else {
        std::string ka;
        std::string kb;
        CollationKey(pa.rest, ka);
        CollationKey(pb.rest, kb);
        result = Sign(ka.compare(kb));
    }
    return result != 0 ? result : Sign(a.compare(b));
}

}  // namespace list_box
