// Where the list's entries are on the screen, for a test that clicks them
// through the display. One version for each window system; neither this
// header nor its callers see the window system's own types.
#pragma once

#include <string>

// A JSON object: "top" (the first entry shown), "rows" ([index, x, y] of
// the centre of each entry wholly shown, in screen pixels) and "below" ([x,
// y] of a point under the list, for a drag past its bottom). list is the
// list box's handle as the window layer gives it.
std::string ListGeometryJson(void* list);
