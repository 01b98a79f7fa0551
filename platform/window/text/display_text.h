// How the window shows byte strings that come from the file system: valid
// UTF-8 as it stands, anything else decoded as CP932, and what even that
// cannot decode as the replacement character. The bytes themselves are kept
// by whoever holds the text; this is for display only.
#pragma once

#include <string_view>

class QString;

QString DisplayText(std::string_view bytes);
