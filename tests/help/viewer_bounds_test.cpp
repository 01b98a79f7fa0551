// The shapes of HTML the viewer lays out slowly are refused past their
// bounds and taken up to them; the help file's own topics are well inside.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/help/help_file.h"
#include "platform/help/viewer_bounds.h"

namespace {

std::string Repeat(const std::string& piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

struct Shape {
    const char* name;
    std::size_t bound;
    std::function<std::string(std::size_t)> make;
};

const Shape kShapes[] = {
    {"nested divisions", max_help_nesting,
     [](std::size_t n) { return Repeat("<div>", n) + "x" + Repeat("</div>", n); }},
    {"divisions left open", max_help_nesting, [](std::size_t n) { return Repeat("<div>", n) + "x"; }},
    {"nested tables", max_help_table_nesting,
     [](std::size_t n) { return Repeat("<table><tr><td>", n) + "x" + Repeat("</td></tr></table>", n); }},
    {"table cells", max_help_cells,
     [](std::size_t n) { return "<table><tr>" + Repeat("<td>x</td>", n) + "</tr></table>"; }},
    // Rows of one cell each spanning ten thousand columns took 19 s to show.
    {"table cells spanning columns", max_help_cells,
     [](std::size_t n) {
         return "<table><tr><TD COLSPAN = '" + std::to_string(n - 1) + "'>x</td></tr><tr><th>y</th></tr></table>";
     }},
    {"a word that never breaks", max_help_word_bytes,
     [](std::size_t n) { return "<p>" + std::string(n, 'a') + "</p>"; }},
    {"a word broken only by tags", max_help_word_bytes,
     [](std::size_t n) { return Repeat("a<b>a</b>", n / 2) + std::string(n % 2, 'a'); }},
    // The layout breaks no line beside a picture or at a tag it does not
    // know; a file of such words held the window for minutes.
    {"a word broken only by pictures", max_help_word_bytes,
     [](std::size_t n) { return Repeat("a<img>", n - 1) + "a"; }},
    {"a word broken only by unknown tags", max_help_word_bytes,
     [](std::size_t n) { return Repeat("a<x></x>", n - 1) + "a"; }},
};

TEST(ViewerBounds, EachShapeIsTakenUpToItsBoundAndRefusedPastIt) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        EXPECT_TRUE(WithinViewerBounds(shape.make(shape.bound)));
        EXPECT_FALSE(WithinViewerBounds(shape.make(shape.bound + 1)));
    }
}

// Closed elements free their room, and what a page of help holds is taken
// at any length: paragraphs, lists, Japanese text without a blank in it.
TEST(ViewerBounds, LongOrdinaryTopicsAreTaken) {
    const std::string japanese = Repeat("再生中のファイルは一つずつ選択が外れます。", 400);
    const std::string cases[] = {
        Repeat("<div><div>x</div></div>", 5000),
        Repeat("<p>Some words, and <b>more</b> of them.", 5000),
        "<ul>" + Repeat("<li>an entry", 5000) + "</ul>",
        "<p>" + japanese + "</p>",
        "<!-- <div><div><div> -->" + Repeat("<br/>", 1000),
    };
    for (const std::string& html : cases) EXPECT_TRUE(WithinViewerBounds(html)) << html.substr(0, 60);
}

// Drawing a table padded or spaced by tens of millions of pixels never
// ended. Such lengths are refused wherever they are written; names, colours,
// fractions, comments, text and the context numbers of links are no lengths.
TEST(ViewerBounds, HugeLengthsAreRefusedOtherNumbersTaken) {
    const char* const refused[] = {
        "<table cellpadding=\"100000000\"><tr><td>x</td></tr></table>",
        "<table cellspacing='10000000'><tr><td>x</td></tr></table>",
        "<table><tr><td style=\"padding:30000000px\">x</td></tr></table>",
        "<style>td { padding: 100000000px }</style><table><tr><td>x</td></tr></table>",
    };
    for (const char* html : refused) EXPECT_FALSE(WithinViewerBounds(html)) << html;
    const char* const taken[] = {
        "<table cellpadding=\"9999999\" cellspacing=\"0000000004\"><tr><td>x</td></tr></table>",
        "<a href=\"topic:0x00020066\">a</a> <a href=\"topic:00020066\">b</a> <a href=\"#s123456789\">c</a>",
        "<p style=\"color:#12345678; line-height:1.123456789\">1234567890123</p>",
        "<!-- 100000000 --><p>x</p>",
        "<style>p { color: red }</style><p>100000000</p>",
    };
    for (const char* html : taken) EXPECT_TRUE(WithinViewerBounds(html)) << html;
}

TEST(ViewerBounds, AFileWithOneTopicPastTheBoundsIsMalformed) {
    const std::string file = "HELP 1\n@topic 1 Fine\n<p>fine</p>\n@topic 2 Nested\n" +
                             Repeat("<table><tr><td>", 20) + "\n";
    const HelpFileOrFault parsed = ParseHelpFile(file);
    ASSERT_TRUE(std::holds_alternative<HelpFault>(parsed));
    EXPECT_EQ(std::get<HelpFault>(parsed), HelpFault::format);
}

}  // namespace
