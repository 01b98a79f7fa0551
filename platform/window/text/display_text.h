// How the window shows byte strings that come from the file system: valid
// UTF-8 as it stands, anything else decoded as CP932, and what even that
// cannot decode as the replacement character. The bytes themselves are kept
// by whoever holds the text; this is for display only.
#pragma once

#include <string_view>

class QString;

QString DisplayText(std::string_view bytes);

// The text on one line, as a field or a list entry shows a name: a line
// break would leave only its first line in view (and make a list's rows two
// lines high), and Qt draws only the part of a text before a U+009C (its
// mark between variants of one text). Each shows as the replacement
// character, as bytes that cannot be decoded do.
QString OneLineText(QString text);
