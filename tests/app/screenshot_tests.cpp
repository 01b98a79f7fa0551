// A picture of the main window, as a user would see it on the bundled
// samples, written to the build folder for people to look at (the README
// shows a copy of it).
#include <QImage>
#include <QSet>
#include <QPixmap>
#include <QWidget>
#include <filesystem>
#include <gtest/gtest.h>

#include "tests/support/main_window.h"
#include "tests/support/ui_probe.h"

namespace {

TEST(Screenshot, MainWindowOnTheSamplesIsWrittenAsPng) {
    const std::filesystem::path samples = std::filesystem::path(MORVANE_SOURCE_DIR) / "samples";
    ASSERT_TRUE(std::filesystem::exists(samples / "Chime C.wav"));
    probe::MainWindow window(samples);
    window.dialog().m_lstFiles.SetSel(1, TRUE);
    probe::PumpFor(std::chrono::milliseconds(50));
    QWidget* widget = probe::WidgetOf(window.hwnd());
    const QImage picture = widget->grab().toImage();
    ASSERT_EQ(picture.size(), widget->size());
    // More than a blank frame: the controls put many colours on it.
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2) colours.insert(picture.pixel(x, y));
    EXPECT_GT(colours.size(), 8);
    const std::filesystem::path out = probe::BuildDir() / "main-window.png";
    EXPECT_TRUE(picture.save(QString::fromStdString(out.string()), "PNG"));
}

}  // namespace
