// A dialog template as the system's dialog manager reads it from memory: the
// extended layout for a template marked extended, the plain one otherwise.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/window/dialog_template.h"

namespace win32_window {

// The template in 16-bit units, the start aligned as the system wants it.
// The dialog is left hidden (WS_VISIBLE cleared) and an icon static has no
// text: the window system shows and fills them itself.
std::vector<std::uint16_t> TemplateBytes(const DialogTemplate& dialog);

}  // namespace win32_window
