// Dialog templates as data: what res/ holds and what the window system builds
// windows from. Coordinates are dialog units, converted through the metrics
// of the template's font when the window is created.
#pragma once

#include <span>

#include "platform/base/types.h"

enum class ControlClass { Button, Static, ListBox };

struct ControlTemplate {
    int id = -1;
    ControlClass control_class = ControlClass::Static;
    // Caption bytes. For an SS_ICON static, the decimal icon id ("128").
    const char* text = "";
    DWORD style = 0;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
};

struct DialogTemplate {
    UINT id = 0;
    bool extended = false;
    DWORD style = 0;
    DWORD ex_style = 0;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    const char* caption = "";
    const char* font_name = "";
    int font_points = 9;
    std::span<const ControlTemplate> controls;
};
