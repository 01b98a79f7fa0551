// Room for the files the program holds open at once. Under a low limit
// (ulimit -n) the toolkit fails on its own terms when it runs out, late and
// badly: opening the help window at 20 aborted in GLib for want of a thread's
// wake-up descriptor, and at 12 the window froze as it came up.
#pragma once

#include <cstddef>

// The program holds about 25 at its busiest (window, fonts, help window with
// its painting threads, sound); this leaves room for a larger machine's
// threads and a sound server's connection.
inline constexpr std::size_t needed_open_files = 128;

// Raises the soft limit to needed_open_files where the hard limit allows;
// false, with the limit in *limit, where it does not.
bool MakeRoomForOpenFiles(std::size_t* limit);
