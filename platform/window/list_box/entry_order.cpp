#include "platform/window/list_box/entry_order.h"

#include <cstdlib>

#include <QLocale>
#include <QString>

#include "platform/window/list_box/ascii_ranks.h"
#include "platform/window/list_box/icu_collator.h"

namespace list_box {
namespace {

enum Kind : std::uint8_t { kind_empty, kind_space, kind_bracket, kind_other };

Kind KindOf(std::string_view text) {
    if (text.empty()) return kind_empty;
    if (text.front() == ' ') return kind_space;
    if (text.front() == '[') return kind_bracket;
    return kind_other;
}

// The part of the text that is collated: the kind already orders by the
// leading space or "[", so only what follows it is compared.
std::string_view RestOf(std::string_view text, std::uint8_t kind) {
    return kind == kind_space || kind == kind_bracket ? text.substr(1) : text;
}

bool IsCLocale(std::string_view name) {
    return name.empty() || name == "C" || name == "POSIX" || name.substr(0, 2) == "C.";
}

std::string FoldAsciiCase(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

int Sign(int value) { return (value > 0) - (value < 0); }

void FillHead(SortKey& key) {
    for (std::size_t i = 0; i < 16 && i < key.bytes.size(); ++i) {
        const auto byte = static_cast<std::uint64_t>(static_cast<unsigned char>(key.bytes[i]));
        key.head[i / 8] |= byte << (8 * (7 - i % 8));
    }
}

}  // namespace

EntryOrder::EntryOrder(std::string_view locale_name) {
    if (IsCLocale(locale_name)) return;
    // QLocale reads the name as LANG spells it, codeset and modifier included.
    const QLocale locale(QString::fromUtf8(locale_name.data(), static_cast<qsizetype>(locale_name.size())));
    if (locale.language() == QLocale::C) return;
    collator_ = IcuCollator::Open(locale.name().toStdString());
    if (collator_) ranks_ = AsciiRanks::Derive(*collator_);
}

EntryOrder::~EntryOrder() = default;

std::string EntryOrder::LocaleNameFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return value;
    }
    return "C";
}

SortKey EntryOrder::MakeKey(std::string_view text) const {
    SortKey key;
    key.kind = KindOf(text);
    const std::string_view rest = RestOf(text, key.kind);
    if (!collator_) {
        key.bytes = FoldAsciiCase(rest);
    } else if (ranks_ && AsciiRanks::IsPlain(rest)) {
        key.bytes = ranks_->Key(rest);
    } else {
        key.space = SortKey::collation;
        key.bytes = collator_->SortKey(rest);
    }
    FillHead(key);
    return key;
}

const std::string& EntryOrder::Collated(std::string_view text, const SortKey& key) const {
    if (key.space == SortKey::collation) return key.bytes;
    if (!key.collated) key.collated.emplace(collator_->SortKey(RestOf(text, key.kind)));
    return *key.collated;
}

int EntryOrder::CompareHeads(const SortKey& a, const SortKey& b) {
    if (a.kind != b.kind) return a.kind < b.kind ? -1 : 1;
    if (a.space != b.space) return 0;
    for (int i = 0; i < 2; ++i) {
        if (a.head[i] != b.head[i]) return a.head[i] < b.head[i] ? -1 : 1;
    }
    return 0;
}

int EntryOrder::Compare(std::string_view a_text, const SortKey& a, std::string_view b_text, const SortKey& b) const {
    if (const int by_head = CompareHeads(a, b); by_head != 0) return by_head;
    int result = 0;
    if (a.space == b.space) {
        result = Sign(a.bytes.compare(b.bytes));
    } else {
        result = Sign(Collated(a_text, a).compare(Collated(b_text, b)));
    }
    if (result != 0) return result;
    return Sign(a_text.compare(b_text));
}

}  // namespace list_box
