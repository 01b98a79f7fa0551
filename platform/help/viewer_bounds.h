// What the help viewer agrees to lay out. Qt's rich-text layout grows much
// faster than the text for some shapes (tables inside tables, elements
// nested thousands deep, a word that never breaks, a great many table
// cells), and drawing a table with a padding or spacing in the tens of
// millions of pixels never ends, and it runs on the window thread, so one crafted help file would
// hold the whole program, queue and all, for minutes. A topic past any of
// these bounds makes its file malformed. The bounds leave room for far more
// than a help topic needs; at their worst, a file of the largest size takes
// a fraction of a second to show.
//
// Plain C++, no toolkit; the count is a scan of the HTML's tags, not a parse.
#pragma once

#include <cstddef>
#include <string_view>

inline constexpr std::size_t max_help_nesting = 32;        // elements open at once
inline constexpr std::size_t max_help_table_nesting = 4;   // tables open at once
inline constexpr std::size_t max_help_cells = 500;         // table cells in a topic, each as wide as it spans
inline constexpr std::size_t max_help_word_bytes = 80;     // between two places a line may break
inline constexpr std::size_t max_help_number_digits = 7;   // of a number in a tag or a style sheet

bool WithinViewerBounds(std::string_view html);
