// Room for the files the program holds open at once. Under a low limit
// (ulimit -n) the toolkit fails on its own terms when it runs out, late and
// badly: opening the help window at 20 aborted in GLib for want of a thread's
// wake-up descriptor, and at 12 the window froze as it came up.
#pragma once

#include <cstddef>

// The program holds about 25 at its busiest (window, fonts, help window with
// its painting threads, sound). It asks for room for a larger machine's
// threads and a sound server's connection, and runs on no less than the
// fewest with a margin over its busiest.
inline constexpr std::size_t wanted_open_files = 128;
inline constexpr std::size_t fewest_open_files = 64;

// Raises the soft limit towards wanted_open_files as far as the hard limit
// allows; false, with the limit in *limit, where that leaves fewer than
// fewest_open_files.
bool MakeRoomForOpenFiles(std::size_t* limit);
