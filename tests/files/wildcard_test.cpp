/*
 * Checks pattern matching against a table of names, once through the direct call and once through
 * a prepared Pattern, so that the two cannot drift apart. Each row becomes a test of its own.
 */
#include <gtest/gtest.h>

#include "platform/files/wildcard.h"

namespace {

struct MatchCase {
    const char* title;
    const char* pattern;
    const char* name;
    bool matches;
};

// Letter case is ignored for ASCII, brackets are literal and a leading dot is nothing special. A
// question mark takes one character, not one byte: the three bytes E3 81 82 count as one, and so
// does the stray byte 83. In a*b*c against a-b-b-c, a star may have to take more text before the
// rest fits.
const MatchCase kMatchCases[] = {
    {"wav_lower", "*.wav", "b.wav", true},
    {"wav_upper_name", "*.wav", "a.WAV", true},
    {"wav_hidden", "*.wav", ".chime.wav", true},
    {"wav_only_extension", "*.wav", ".wav", true},
    {"wav_longer_extension", "*.wav", "a.wavx", false},
    {"wav_inner", "*.wav", "a.wav.txt", false},
    {"wav_no_dot", "*.wav", "awav", false},
    {"wav_shorter_than_tail", "*.wav", "wav", false},
    {"star_everything", "*", "anything at all", true},
    {"star_dot", "*", ".", true},
    {"star_dotdot", "*", "..", true},
    {"bracket_literal", "[a].wav", "[a].wav", true},
    {"bracket_not_a_class", "[a].wav", "a.wav", false},
    {"bracket_with_star", "*[1]*", "take [1] final.wav", true},
    {"question_one_ascii", "?.wav", "x.wav", true},
    {"question_not_two", "?.wav", "xy.wav", false},
    {"question_utf8_character", "?.wav", "\xE3\x81\x82.wav", true},
    {"question_stray_byte", "?.wav", "\x83.wav", true},
    {"star_backtracks", "a*b*c", "a-b-b-c", true},
    {"star_backtracks_fails", "a*b*c", "a-b-b-d", false},
    {"non_ascii_exact", "\xE3\x81\x82.WAV", "\xE3\x81\x82.wav", true},
    {"non_ascii_differs", "\xE3\x81\x82.wav", "\xE3\x81\x84.wav", false},
};

class MatchTest : public testing::TestWithParam<MatchCase> {};

TEST_P(MatchTest, MatchesAsTheSearchDoes)
{
    const MatchCase& c = GetParam();
    EXPECT_EQ(files::MatchesPattern(c.pattern, c.name), c.matches) << c.pattern << " against " << c.name;
    EXPECT_EQ(files::Pattern(c.pattern).Matches(c.name), c.matches) << "prepared " << c.pattern << " against " << c.name;
}

// The titles become test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Patterns, MatchTest, testing::ValuesIn(kMatchCases),
                         [](const testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.title); });

}  // namespace
