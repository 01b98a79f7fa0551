// The help file format: what parses, into which topics, and what is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/help/help_file.h"

namespace {

// Checks how help text held in memory is parsed and how a help file is read from disk. The cases
// in the table share one parameterised body, which expects either a format fault or an exact list
// of topics. Separate tests cover where a topic's body ends, lookup by context, and the io fault
// for unreadable paths.
struct ParseCase {
    const char* name;
    std::string text;
    // Expected "context:title" per topic; empty when the file is refused.
    std::vector<std::string> topics;
};

// Flattens the topics in file order, with contexts in decimal: 0x20066 titled Main becomes
// "131174:Main;".
std::string Describe(const HelpFile& file) {
    std::string out;
    for (const HelpTopic& topic : file.topics) out += std::to_string(topic.context) + ":" + topic.title + ";";
    return out;
}

class ParseHelpFileTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseHelpFileTest, TopicsOrRefusal) {
    const ParseCase& c = GetParam();
    const HelpFileOrFault result = ParseHelpFile(c.text);
    // The return matters: std::get<HelpFile> below would throw on a result that holds a fault.
    if (c.topics.empty()) {
        ASSERT_TRUE(std::holds_alternative<HelpFault>(result));
        EXPECT_EQ(std::get<HelpFault>(result), HelpFault::format);
        return;
    }
    ASSERT_TRUE(std::holds_alternative<HelpFile>(result));
    std::string expected;
    for (const std::string& topic : c.topics) expected += topic + ";";
    EXPECT_EQ(Describe(std::get<HelpFile>(result)), expected);
}

// The array keeps its length past the embedded NUL, and the - 1 drops only the terminator. A
// string built from the bare pointer would end at "<p>a" and no longer test a NUL.
const char nul_text[] = "HELP 1\n@topic 1 T\n<p>a\0b</p>\n";
const std::string nul_inside(nul_text, sizeof nul_text - 1);

// Contexts are read as hex even without a prefix, so ff is 255, 0x01 repeats 1, and the nine
// digits of 123456789 need more than 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseHelpFileTest,
    testing::Values(
        ParseCase{"two_topics_hex_with_and_without_prefix",
                  "HELP 1\n; note\n\n@topic 0x20066 Main\n<p>a</p>\n@topic ff Other\n", {"131174:Main", "255:Other"}},
        ParseCase{"crlf_bom_and_utf8_title", "\xEF\xBB\xBFHELP 1\r\n@topic 0X1 使い方\r\n<p>x</p>\r\n", {"1:使い方"}},
        ParseCase{"title_keeps_inner_spaces", "HELP 1\n@topic 2   Two  words  \n", {"2:Two  words"}},
        ParseCase{"empty_file", "", {}},
        ParseCase{"no_header", "@topic 1 T\n", {}},
        ParseCase{"wrong_header_version", "HELP 2\n@topic 1 T\n", {}},
        ParseCase{"header_only", "HELP 1\n", {}},
        ParseCase{"text_before_first_topic", "HELP 1\n<p>stray</p>\n@topic 1 T\n", {}},
        ParseCase{"unknown_marker", "HELP 1\n@topic 1 T\n@topik 2 U\n", {}},
        ParseCase{"missing_title", "HELP 1\n@topic 1\n", {}},
        ParseCase{"bad_hex", "HELP 1\n@topic 0xZ1 T\n", {}},
        ParseCase{"context_wider_than_32_bits", "HELP 1\n@topic 123456789 T\n", {}},
        ParseCase{"duplicate_context", "HELP 1\n@topic 1 A\n@topic 0x01 B\n", {}},
        ParseCase{"nul_byte", nul_inside, {}},
        ParseCase{"invalid_utf8", "HELP 1\n@topic 1 \xFF\xFE\n", {}},
        ParseCase{"overlong_utf8", "HELP 1\n@topic 1 \xC0\xAF\n", {}},
        ParseCase{"truncated_utf8", "HELP 1\n@topic 1 T\n\xE3\x81", {}},
        ParseCase{"cp932_bytes", "HELP 1\n@topic 1 \x83\x77\x83\x8B\x83\x76\n", {}}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(ParseHelpFile, BodyRunsToTheNextMarker) {
    // The indented line holds an @ that does not start the line, so it stays in the body of topic
    // 1.
    const HelpFileOrFault result = ParseHelpFile("HELP 1\n@topic 1 A\n<p>one</p>\n <b>@x</b>\n@topic 2 B\n<p>two</p>");
    const auto& file = std::get<HelpFile>(result);
    ASSERT_EQ(file.topics.size(), 2u);
    EXPECT_EQ(file.Find(1)->html, "<p>one</p>\n <b>@x</b>\n");
    // The input ends without a newline, yet the last body is expected to have one.
    EXPECT_EQ(file.Find(2)->html, "<p>two</p>\n");
    EXPECT_EQ(file.Find(3), nullptr);
    // The low 32 bits are 1, so a lookup that cut the value down would wrongly find topic 1.
    EXPECT_EQ(file.Find(DWORD_PTR{0x100000001}), nullptr);
}

TEST(ReadHelpFile, RefusesWhatCannotBeRead) {
    EXPECT_EQ(std::get<HelpFault>(ReadHelpFile("/nonexistent/morvane.HLP")), HelpFault::io);
    EXPECT_EQ(std::get<HelpFault>(ReadHelpFile("/")), HelpFault::io);
    EXPECT_EQ(std::get<HelpFault>(ReadHelpFile("")), HelpFault::io);
    EXPECT_EQ(std::get<HelpFault>(ReadHelpFile(nullptr)), HelpFault::io);
}

TEST(ReadHelpFile, TheShippedFileHasTheMainWindowTopic) {
    const HelpFileOrFault result = ReadHelpFile(MORVANE_HELP_FILE);
    ASSERT_TRUE(std::holds_alternative<HelpFile>(result));
    EXPECT_NE(std::get<HelpFile>(result).Find(0x20066), nullptr);
}

}  // namespace
