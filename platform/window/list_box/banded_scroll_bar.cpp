#include "platform/window/list_box/banded_scroll_bar.h"

#include <QPaintEngine>
#include <QPainter>

namespace list_box {

namespace {

// Rows of the paint device; the painter keeps a fill of fewer than 96 rows
// to itself.
constexpr int kBandRows = 64;

}  // namespace

BandedScrollBar::BandedScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

void BandedScrollBar::paintEvent(QPaintEvent* event) {
    // The region this paint may touch, in the device's rows: the system clip
    // that the painter of QScrollBar::paintEvent starts from.
    QPaintEngine* engine = nullptr;
    {
        QPainter probe(this);
        engine = probe.paintEngine();
    }
    const QRegion whole = engine != nullptr ? engine->systemClip() : QRegion();
    const QRect bounds = whole.boundingRect();
    if (whole.isEmpty() || bounds.height() <= kBandRows) {
        QScrollBar::paintEvent(event);
        return;
    }
    for (int top = bounds.top(); top <= bounds.bottom(); top += kBandRows) {
        engine->setSystemClip(whole & QRect(bounds.left(), top, bounds.width(), kBandRows));
        QScrollBar::paintEvent(event);
    }
    engine->setSystemClip(whole);
}

}  // namespace list_box
