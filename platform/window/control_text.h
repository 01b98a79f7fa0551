// Window texts: kept as the program's bytes, shown decoded, with the "&"
// marks each kind of window gives them. Inside the window system only.
#pragma once

#include "platform/window/registry.h"

namespace window_system {

void SetText(Window& window, const char* text);
// Copies at most capacity - 1 bytes and a terminator; returns the bytes copied.
int CopyText(const Window& window, char* buffer, int capacity);
// Applies the kept text to the widget again (after a buddy or style change).
void ShowText(Window& window);

}  // namespace window_system
