// A help topic's HTML fragment as plain text for the Windows help window,
// which shows text only: tags go, blocks and line breaks become line ends,
// list items get a bullet, table cells a tab, and the character references
// become their characters. Lines end in CR LF, as the system's edit control
// wants them.
#pragma once

#include <string>
#include <string_view>

std::string HelpPlainText(std::string_view html);
