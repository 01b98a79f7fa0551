// The choices made where the program departs from the letter of its design,
// pinned in the real main window, and the minimised window's painting
// through the program's own handlers.
#include "tests/robustness/window_fixture.h"

#include <QImage>
#include <QWidget>

#include <gmock/gmock.h>

#include "platform/media/testing.h"
#include "platform/window/messages.h"
#include "platform/window/paint_scope.h"
#include "platform/window/window.h"
#include "res/resource.h"
#include "tests/support/ui_probe.h"

namespace robustness {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

class Departures : public WindowTest {};

// " b.wav" less its first and last characters is "b.wa": a file entry whose
// file has gone must not be taken for that directory.
TEST_F(Departures, ADoubleClickOnAGoneFileDoesNotEnterADirectoryNamedLikeTheEntry) {
    AddWave("c/m/a.wav", 441);
    AddWave("c/m/b.wav", 441);
    tree.Directory("c/m/b.wa");
    Open("c/m");
    test_files::Remove(tree.Path("c/m/b.wav"));
    DoubleClickEntry(IndexOf(" b.wav"));
    EXPECT_EQ(DirectoryLabel(), tree.Path("c/m"));
    EXPECT_THAT(Entries(), Not(Contains(" b.wav")));
    EXPECT_THAT(Entries(), Contains("[b.wa]"));
}

// The failed request's device is closed before its box, whose loop would
// hand a notice to a device that nothing closes.
TEST_F(Departures, AFailedTimeFormatRequestHasClosedTheDeviceWhileItsBoxIsOpen) {
    AddWave("c/m/a.wav", 441);
    Open("c/m");
    probe::MessageBoxWatcher boxes;
    int devices_under_the_box = -1;
    WORD device_under_the_box = 1;
    std::string caption_under_the_box;
    boxes.while_open = [&] {
        devices_under_the_box = media_testing::OpenDeviceCount();
        device_under_the_box = dialog().m_wDeviceID;
        caption_under_the_box = Caption();
    };
    Click(IDC_ALL);
    media_testing::FailNext(media_testing::Request::TimeFormat);
    Click(IDC_PLAY);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].text, "タイム設定エラー");
    EXPECT_EQ(devices_under_the_box, 0);
    EXPECT_EQ(device_under_the_box, 0);
    EXPECT_EQ(caption_under_the_box, "Play(&P)");
}

// A play refused in the middle of a queue ends the queue as its end does:
// no box, the label empty, the caption Play; the entries not played stay
// selected, the one finished is deselected.
TEST_F(Departures, AFailedPlayInTheMiddleOfAQueueEndsTheQueue) {
    probe::MessageBoxWatcher boxes;
    PlayAllOf({{"a.wav", 4410}, {"b.wav", 4410}, {"c.wav", 4410}});
    ASSERT_EQ(PlayFileLabel(), "a.wav");
    media_testing::FailNext(media_testing::Request::Play);
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(PlayFileLabel(), "");
    EXPECT_EQ(Caption(), "Play(&P)");
    EXPECT_THAT(Selected(), ElementsAre(1, 2));
    EXPECT_THAT(boxes.Seen(), IsEmpty());
    EXPECT_EQ(media_testing::OpenDeviceCount(), 0);
}

// What the window itself paints, its controls left out.
QImage Painted(QWidget* window) {
    QImage image(window->size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    window->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return image;
}

TEST_F(Departures, MinimisedTheWindowDrawsItsIconCentredAndDragsIt) {
    Open("c/m");
    const HICON icon = dialog().m_hIcon;
    const QPixmap* picture = window_system::IconPicture(icon);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(SendMessageA(dialog().m_hWnd, WM_QUERYDRAGICON, 0, 0), reinterpret_cast<LRESULT>(icon));

    QWidget* widget = probe::WidgetOf(dialog().m_hWnd);
    ShowWindow(dialog().m_hWnd, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(dialog().m_hWnd));
    const QImage minimised = Painted(widget);
    const QImage expected = picture->toImage().convertToFormat(QImage::Format_ARGB32);
    const QPoint at((minimised.width() - expected.width() + 1) / 2, (minimised.height() - expected.height() + 1) / 2);
    int opaque = 0, wrong = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const QColor want = expected.pixelColor(x, y);
            if (want.alpha() != 255) continue;
            ++opaque;
            if (minimised.pixelColor(at + QPoint(x, y)).rgb() != want.rgb()) ++wrong;
        }
    }
    EXPECT_GT(opaque, 100);
    EXPECT_EQ(wrong, 0) << "the icon is not where the centring puts it";

    ShowWindow(dialog().m_hWnd, SW_RESTORE);
    ASSERT_FALSE(IsIconic(dialog().m_hWnd));
    const QImage restored = Painted(widget);
    const QColor background = widget->palette().window().color();
    int painted_over = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) painted_over += restored.pixelColor(at + QPoint(x, y)) != background;
    }
    EXPECT_EQ(painted_over, 0) << "restored, the window paints no icon of its own";
}

}  // namespace
}  // namespace robustness
