// How byte strings from the file system are shown.
#include <string>

#include <QString>
#include <gtest/gtest.h>

#include "platform/window/text/display_text.h"

namespace {

struct DisplayCase {
    const char* name;
    std::string bytes;
    const char16_t* shown;
};

const DisplayCase display_cases[] = {
    {"Ascii", " Chime.wav", u" Chime.wav"},
    {"Empty", "", u""},
    {"Utf8Japanese", " \xE6\x97\xA5\xE6\x9C\xAC.wav", u" 日本.wav"},
    {"Utf8FourBytes", "\xF0\x9F\x8E\xB5", u"\U0001F3B5"},
    {"Cp932Katakana", " \x83\x65\x83\x58\x83\x67.wav", u" テスト.wav"},
    {"Cp932HalfWidthKatakana", "\xCD\xD9\xCC\xDF", u"ﾍﾙﾌﾟ"},
    {"Cp932Kanji", "\x93\xFA\x96\x7B", u"日本"},
    // An overlong UTF-8 form is not UTF-8; as CP932 it is two half-width katakana.
    {"OverlongUtf8IsCp932", "\xC0\xAF", u"ﾀｯ"},
    {"TruncatedCp932LeadByte", "a\x83", u"a\uFFFD"},
    {"UndecodableBytes", "\xFD\xFE\xFF", u"\uFFFD\uFFFD\uFFFD"},
    {"UndecodableAmongValid", "\x83\x65\xFF\x83\x67", u"テ\uFFFDト"},
    // CP932's 0x5C is the yen sign on screen but the backslash in Unicode.
    {"Cp932KeepsAsciiBytes", "\x5C\x7E\x83\x65", u"\\~テ"},
};

class DisplayTextCases : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayTextCases, ShowsTheBytesAsExpected) {
    const DisplayCase& c = GetParam();
    EXPECT_EQ(DisplayText(c.bytes), QString::fromUtf16(c.shown)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(DisplayText, DisplayTextCases, ::testing::ValuesIn(display_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DisplayText, KeepsEmbeddedNulBytes) {
    const std::string bytes("a\0b", 3);
    EXPECT_EQ(DisplayText(bytes).size(), 3);
}

}  // namespace
