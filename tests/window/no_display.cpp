// Exits 0 when the window system started, 3 when it found no display.
#include "platform/window/window.h"

int main() { return InitWindowSystem("window_no_display") ? 0 : 3; }
