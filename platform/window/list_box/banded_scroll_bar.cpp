#include "platform/window/list_box/banded_scroll_bar.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QTransform>

namespace list_box {

namespace {

// Rows of the paint device; the painter keeps a fill of fewer than 96 rows
// to itself.
constexpr int kBandRows = 64;

}  // namespace

BandedScrollBar::BandedScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

void BandedScrollBar::paintEvent(QPaintEvent* event) {
    // The region this paint may touch: the system clip that the painter of
    // QScrollBar::paintEvent starts from, in the device's pixels, and the
    // device's pixel ratio (1.25, 1.5 or 2 on a scaled desktop).
    QPaintEngine* engine = nullptr;
    qreal ratio = 1;
    {
        QPainter probe(this);
        engine = probe.paintEngine();
        if (engine != nullptr && engine->paintDevice() != nullptr) ratio = engine->paintDevice()->devicePixelRatio();
    }
    const QRegion device = engine != nullptr ? engine->systemClip() : QRegion();
    // The engine is given that clip in the window's coordinates and scales it
    // by the ratio itself, so each band is given the same way: the scaled clip
    // handed back was scaled again, off the scroll bar, which then painted
    // nothing. A clip given some other way (the scroll bar rendered on its
    // own at an offset) is left whole.
    const QRegion whole = event->region().translated(mapTo(window(), QPoint(0, 0)));
    const int rows = static_cast<int>(kBandRows / ratio);
    if (device.boundingRect().height() <= kBandRows || rows < 1 ||
        QTransform::fromScale(ratio, ratio).map(whole) != device) {
        QScrollBar::paintEvent(event);
        return;
    }
    const QRect bounds = whole.boundingRect();
    for (int top = bounds.top(); top <= bounds.bottom(); top += rows) {
        engine->setSystemClip(whole & QRect(bounds.left(), top, bounds.width(), rows));
        QScrollBar::paintEvent(event);
    }
    engine->setSystemClip(whole);
}

}  // namespace list_box
