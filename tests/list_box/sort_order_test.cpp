// The order of a sorted list, across locales: the kind of the first
// character first, then the locale's case-insensitive collation, then a fixed
// order among texts that collate equal, whatever order they were added in.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <QCollator>
#include <QLocale>
#include <gtest/gtest.h>

#include "list_fixture.h"
#include "platform/window/list_box/entry_order.h"

namespace list_box_test {
namespace {

using Texts = std::vector<std::string>;
using list_box::EntryOrder;

// Sets LC_ALL for the life of the object, as the user's locale.
class LocaleScope {
public:
    explicit LocaleScope(const char* name) {
        const char* old = std::getenv("LC_ALL");
        had_ = old != nullptr;
        if (had_) old_ = old;
        setenv("LC_ALL", name, 1);
    }
    ~LocaleScope() {
        if (had_) {
            setenv("LC_ALL", old_.c_str(), 1);
        } else {
            unsetenv("LC_ALL");
        }
    }

private:
    bool had_ = false;
    std::string old_;
};

Texts SortedByTheList(const char* locale, const Texts& texts) {
    LocaleScope scope(locale);
    ListFixture list;
    list.AddAll(texts);
    return list.Texts();
}

struct SortCase {
    const char* name;
    const char* locale;
    Texts added;
    Texts sorted;
};

const SortCase sort_cases[] = {
    // A collator that gave " " and "[" no weight would put "[aaa]" first.
    {"KindsC", "C", {"[aaa]", "b", " zzz", "[..]", " a"}, {" a", " zzz", "[..]", "[aaa]", "b"}},
    {"KindsJa", "ja_JP.UTF-8", {"[aaa]", "b", " zzz", "[..]", " a"}, {" a", " zzz", "[..]", "[aaa]", "b"}},
    {"KindsEn", "en_US.UTF-8", {"[aaa]", "b", " zzz", "[..]", " a"}, {" a", " zzz", "[..]", "[aaa]", "b"}},
    {"KindsDe", "de_DE.UTF-8", {"[aaa]", "b", " zzz", "[..]", " a"}, {" a", " zzz", "[..]", "[aaa]", "b"}},
    // By bytes "0" (0x30) comes before "[" (0x5B); the kind puts "[" first.
    {"KindBeforeBytesC", "C", {"0file", "[x]", " y"}, {" y", "[x]", "0file"}},
    {"IgnoresCaseC", "C", {" b.wav", " A.wav", " C.wav"}, {" A.wav", " b.wav", " C.wav"}},
    {"IgnoresCaseJa", "ja_JP.UTF-8", {" b.wav", " A.wav", " C.wav"}, {" A.wav", " b.wav", " C.wav"}},
    {"IgnoresCaseDe", "de_DE", {" b.wav", " A.wav", " C.wav"}, {" A.wav", " b.wav", " C.wav"}},
    {"CaseTieByBytesC", "C", {" a.wav", " A.wav"}, {" A.wav", " a.wav"}},
    {"CaseTieByBytesCReversed", "C", {" A.wav", " a.wav"}, {" A.wav", " a.wav"}},
    {"CaseTieByBytesEn", "en_US.UTF-8", {" a.wav", " A.wav"}, {" A.wav", " a.wav"}},
    // ICU's Japanese collation takes these three as equal ignoring case.
    {"KanaTieJa", "ja_JP.UTF-8", {" ｱ.wav", " ア.wav", " あ.wav"}, {" あ.wav", " ア.wav", " ｱ.wav"}},
    {"KanaTieJaReversed", "ja_JP.UTF-8", {" あ.wav", " ア.wav", " ｱ.wav"}, {" あ.wav", " ア.wav", " ｱ.wav"}},
    {"KanaAmongLatinJa", "ja_JP.UTF-8", {" い.wav", " b.wav", " あ.wav", " A.wav"},
     {" A.wav", " b.wav", " あ.wav", " い.wav"}},
    // The locale, not the bytes, places the umlaut with the a.
    {"UmlautDe", "de_DE.UTF-8", {" b.wav", " \xC3\xA4.wav", " a.wav"}, {" a.wav", " \xC3\xA4.wav", " b.wav"}},
    {"UmlautC", "C", {" b.wav", " \xC3\xA4.wav", " a.wav"}, {" a.wav", " b.wav", " \xC3\xA4.wav"}},
    // CP932 bytes are collated as the text they show: テ after ア.
    {"Cp932ShownTextJa", "ja_JP.UTF-8", {" \x83\x65.wav", " \xE3\x82\xA2.wav"}, {" \xE3\x82\xA2.wav", " \x83\x65.wav"}},
    {"DuplicatesKept", "ja_JP.UTF-8", {" x", " x", "[x]", " x"}, {" x", " x", " x", "[x]"}},
    {"EmptyAndLoneMarks", "en_US.UTF-8", {"[", " ", "", "a"}, {"", " ", "[", "a"}},
    {"DriveAndParentEntries", "ja_JP.UTF-8", {"[-d-]", "[..]", "[-c-]", "[Zed]", " A.wav", " b.wav"},
     {" A.wav", " b.wav", "[..]", "[-c-]", "[-d-]", "[Zed]"}},
    // Danish collates "aa" as å, after z; the ASCII fast path must not hide it.
    {"ContractionDa", "da_DK.UTF-8", {" aa", " z", " ab"}, {" ab", " z", " aa"}},
    // Only "aa", "Aa" and "AA" are the letter after z; "aA" is two a's.
    {"ContractionCasesDa", "da_DK.UTF-8", {" Aa", " aa", " z", " AA", " ab", " aA"},
     {" aA", " ab", " z", " AA", " Aa", " aa"}},
};

class SortCases : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortCases, TheListHoldsTheTextsInOrder) {
    const SortCase& c = GetParam();
    EXPECT_EQ(SortedByTheList(c.locale, c.added), c.sorted);
}

INSTANTIATE_TEST_SUITE_P(ListBox, SortCases, ::testing::ValuesIn(sort_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Directory and drive entries compare by what their brackets hold: "[..]"
// first, a name before the longer names it begins, a drive by its letter.
// The file entries before them keep their order.
struct BracketCase {
    const char* locale;
    Texts sorted;
};

const std::string cp932_name = "[\x83\x65\x83\x58\x83\x67]";  // テスト

// Ä (C3 84) goes with the a except in Swedish, which puts it after z; in C
// the bytes decide, so the CP932 name (83 65) comes before it.
const BracketCase bracket_cases[] = {
    {"C", {"[..]", "[a b]", "[a-b]", "[ab]", "[-c-]", "[lib]", "[lib32]", "[Zed]", cp932_name, "[\xC3\x84]",
           "[\xE3\x81\x82]"}},
    {"en_US.UTF-8", {"[..]", "[\xC3\x84]", "[a b]", "[a-b]", "[ab]", "[-c-]", "[lib]", "[lib32]", "[Zed]", "[\xE3\x81\x82]",
           cp932_name}},
    {"de_DE.UTF-8", {"[..]", "[\xC3\x84]", "[a b]", "[a-b]", "[ab]", "[-c-]", "[lib]", "[lib32]", "[Zed]", "[\xE3\x81\x82]",
           cp932_name}},
    {"ja_JP.UTF-8", {"[..]", "[\xC3\x84]", "[a b]", "[a-b]", "[ab]", "[-c-]", "[lib]", "[lib32]", "[Zed]", "[\xE3\x81\x82]",
           cp932_name}},
    {"sv_SE.UTF-8", {"[..]", "[a b]", "[a-b]", "[ab]", "[-c-]", "[lib]", "[lib32]", "[Zed]", "[\xC3\x84]", "[\xE3\x81\x82]",
           cp932_name}},
};

class BracketCases : public ::testing::TestWithParam<BracketCase> {};

TEST_P(BracketCases, DirectoriesAndDrivesSortByWhatTheBracketsHold) {
    const BracketCase& c = GetParam();
    const Texts files{" A.wav", " b.wav"};
    Texts expected = files;
    expected.insert(expected.end(), c.sorted.begin(), c.sorted.end());
    Texts added = c.sorted;
    added.insert(added.end(), files.begin(), files.end());
    std::reverse(added.begin(), added.end());
    EXPECT_EQ(SortedByTheList(c.locale, added), expected);
    std::shuffle(added.begin(), added.end(), std::mt19937(3));
    EXPECT_EQ(SortedByTheList(c.locale, added), expected);
}

INSTANTIATE_TEST_SUITE_P(ListBox, BracketCases, ::testing::ValuesIn(bracket_cases), [](const auto& info) {
    std::string name = info.param.locale;
    name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }),
               name.end());
    return name;
});

TEST(SortOrder, TheLocaleComesFromLcAllThenLcCollateThenLang) {
    LocaleScope scope("");
    const char* saved_collate = std::getenv("LC_COLLATE");
    const std::string collate = saved_collate != nullptr ? saved_collate : "";
    setenv("LC_COLLATE", "de_DE.UTF-8", 1);
    EXPECT_EQ(EntryOrder::LocaleNameFromEnvironment(), "de_DE.UTF-8");
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    EXPECT_EQ(EntryOrder::LocaleNameFromEnvironment(), "ja_JP.UTF-8");
    if (saved_collate != nullptr) {
        setenv("LC_COLLATE", collate.c_str(), 1);
    } else {
        unsetenv("LC_COLLATE");
    }
}

TEST(SortOrder, CAndUnknownLocalesUseNoCollator) {
    EXPECT_FALSE(EntryOrder("C").uses_collator());
    EXPECT_FALSE(EntryOrder("POSIX").uses_collator());
    EXPECT_FALSE(EntryOrder("C.UTF-8").uses_collator());
    EXPECT_TRUE(EntryOrder("ja_JP.UTF-8").uses_collator());
    EXPECT_TRUE(EntryOrder("ja_JP.UTF-8").has_ascii_fast_path());
    EXPECT_TRUE(EntryOrder("da_DK.UTF-8").has_ascii_fast_path()) << "for the texts without \"aa\"";
}

std::string RandomAscii(std::mt19937& random) {
    static const std::string alphabet = " !#$%&'()+,-.0123456789;=@ABCHXYZ[]^_`abchxyz{}~";
    std::uniform_int_distribution<std::size_t> length(0, 6);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string text;
    for (std::size_t n = length(random); n > 0; --n) text += alphabet[pick(random)];
    return text;
}

// The fast path for plain ASCII must give exactly the collator's order, or
// texts would sort differently as soon as one non-ASCII name joins them.
TEST(SortOrder, TheAsciiFastPathAgreesWithTheCollator) {
    for (const char* locale : {"ja_JP", "en_US", "de_DE", "da_DK", "cs_CZ"}) {
        EntryOrder order(locale);
        ASSERT_TRUE(order.has_ascii_fast_path()) << locale;
        QCollator collator{QLocale(QString::fromLatin1(locale))};
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::mt19937 random(7);
        for (int i = 0; i < 20000; ++i) {
            const std::string a = "x" + RandomAscii(random);
            const std::string b = "x" + RandomAscii(random);
            const int by_collator = collator.compare(QString::fromLatin1(a), QString::fromLatin1(b));
            const int by_order = order.Compare(a, b);
            if (by_collator != 0) {
                ASSERT_EQ(by_collator < 0, by_order < 0) << locale << " '" << a << "' '" << b << "'";
            } else {
                ASSERT_EQ(a.compare(b) < 0, by_order < 0) << locale << " '" << a << "' '" << b << "'";
            }
        }
    }
}

// Sorted in one go, a mix of ASCII and other texts must come out in an
// order in which every neighbouring pair also compares in order on its own.
TEST(SortOrder, MixedTextsSortConsistently) {
    EntryOrder order("ja_JP.UTF-8");
    std::mt19937 random(11);
    const char* others[] = {"\xE3\x81\x82", "\xC3\xA4", "\xE3\x82\xA2", "\x83\x65", "\xEF\xBD\xB1"};
    Texts texts;
    for (int i = 0; i < 3000; ++i) {
        std::string text = (i % 2 == 0 ? " " : "[") + RandomAscii(random);
        if (i % 3 == 0) text += others[static_cast<std::size_t>(i) % 5];
        texts.push_back(text + RandomAscii(random));
    }
    const Texts sorted = SortedByTheList("ja_JP.UTF-8", texts);
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        const std::string& a = sorted[i - 1];
        const std::string& b = sorted[i];
        ASSERT_LE(order.Compare(a, b), 0) << "'" << a << "' '" << b << "'";
    }
    const auto first_bracket = std::find_if(sorted.begin(), sorted.end(), [](const auto& t) { return t[0] == '['; });
    EXPECT_EQ(first_bracket - sorted.begin(), 1500);
}

// The list keeps heads, weights and collator keys of its own; whatever it
// keeps, it must order as the plain comparison of two texts does: across
// the chunks of its storage, past the 16 bytes of a head, for a text longer
// than a chunk, and again after a reset has emptied it.
TEST(SortOrder, TheListOrdersAsTheComparisonOfTwoTextsDoes) {
    std::mt19937 random(5);
    const char* tails[] = {"", "\xE3\x81\x82", "\xC3\xA4", "\x83\x65", "aa"};
    Texts texts;
    for (int i = 0; i < 6000; ++i) {
        std::string text = (i % 3 == 0 ? "[" : " ") + std::string("a long shared stem ") + RandomAscii(random);
        text += tails[static_cast<std::size_t>(i) % 5];
        texts.push_back(i % 3 == 0 ? text + "]" : text);
    }
    texts.push_back(" " + std::string(70000, 'z') + "\xE3\x81\x82");
    texts.push_back(" " + std::string(70000, 'z'));
    for (const char* locale : {"C", "ja_JP.UTF-8", "da_DK.UTF-8"}) {
        const EntryOrder order(locale);
        Texts expected = texts;
        std::stable_sort(expected.begin(), expected.end(),
                         [&](const std::string& a, const std::string& b) { return order.Compare(a, b) < 0; });
        for (std::string& text : expected) text.resize(std::min<std::size_t>(text.size(), MAX_PATH - 1));  // as LB_GETTEXT copies it
        LocaleScope scope(locale);
        ListFixture list;
        list.AddAll(texts);
        ASSERT_EQ(list.Texts(), expected) << locale;
        list.Send(LB_RESETCONTENT);
        list.AddAll(texts);
        ASSERT_EQ(list.Texts(), expected) << locale << ", filled again";
    }
}

}  // namespace
}  // namespace list_box_test
