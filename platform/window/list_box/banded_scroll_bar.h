// The list's vertical scroll bar, painted in bands.
//
// Qt's raster painter splits a gradient fill of 96 rows or more into bands
// that it hands to the global thread pool, and waits for them. The scroll bar
// of a list a few entries high is such a fill: on the first paint it started
// pool threads and then waited for them to be scheduled, a millisecond or
// more on a busy machine. Painted here band by band, each at most 64 rows
// high, with the scroll bar's own painting clipped to the band, every fill
// stays on the window thread, and every pixel is the one the scroll bar
// paints in one go.
#pragma once

#include <QScrollBar>

namespace list_box {

class BandedScrollBar final : public QScrollBar {
public:
    explicit BandedScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace list_box
