// What the icon, menu and device-context handles point to. Inside the window
// system only: this header names Qt types.
#pragma once

#include <string>
#include <vector>

#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QWidget>

#include "platform/base/types.h"

struct HICON__ {
    QPixmap picture;
};

struct HMENU__ {
    struct Item {
        UINT id = 0;  // 0 for a separator
        std::string text;
    };
    std::vector<Item> items;
};

// A painter on a dialog, made by BeginPaint within a paint event.
struct HDC__ {
    explicit HDC__(QWidget* widget) : painter(widget) {}
    QPainter painter;
    QRect area;  // what this paint event covers, in client coordinates
};
