// The list's entries on the screen, on Windows: the system list box's own
// rectangles.
#include <windows.h>

#include "tests/wine/scenarios/list_geometry.h"

std::string ListGeometryJson(void* handle) {
    HWND list = static_cast<HWND>(handle);
    RECT client{};
    if (!GetClientRect(list, &client)) return "{}";
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    std::string rows;
    int top = -1;
    for (LRESULT row = 0; row < count; ++row) {
        RECT r{};
        if (SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r)) == LB_ERR) continue;
        if (r.top < client.top || r.bottom > client.bottom) continue;
        if (top < 0) top = static_cast<int>(row);
        POINT centre{(r.left + r.right) / 2, (r.top + r.bottom - 1) / 2};
        ClientToScreen(list, &centre);
        AppendRow(rows, static_cast<long>(row), centre.x, centre.y);
    }
    POINT below{(client.left + client.right) / 2, client.bottom + 20};
    ClientToScreen(list, &below);
    return "{\"top\":" + std::to_string(top) + ",\"rows\":[" + rows + "],\"below\":[" + std::to_string(below.x) + "," +
           std::to_string(below.y) + "]}";
}
