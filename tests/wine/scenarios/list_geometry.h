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

// Appends ",[a,b,c]", or "[a,b,c]" to an empty text: one row of "rows".
inline void AppendRow(std::string& out, long a, long b, long c) {
    if (!out.empty()) out += ',';
    out += '[';
    out += std::to_string(a);
    out += ',';
    out += std::to_string(b);
    out += ',';
    out += std::to_string(c);
    out += ']';
}
