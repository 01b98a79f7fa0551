// Notices through the real window system: they arrive through the window's
// event loop after the request has returned, and never reach a window that
// has gone, nor one made after it.
#include "tests/media/mci_calls.h"
#include "tests/media/wave_fixtures.h"

#include "platform/window/messages.h"
#include "platform/window/styles.h"
#include "platform/window/window.h"
#include "tests/support/notice_window.h"
#include "tests/support/ui_probe.h"

#include <QCoreApplication>
#include <sndfile.h>

#include <gtest/gtest.h>

namespace media_test {
namespace {

using probe::MakeNoticeWindow;
using probe::Notices;

// Delivers every message posted so far.
void DeliverPosted() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

TEST(WindowNotices, ArriveThroughTheLoopNeverInsideTheCall) {
    Notices().clear();
    Scratch scratch;
    media_testing::PulledOutput output;
    WriteWave(scratch.Path("a.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, Noise16(44100, 2, 441, 1));
    HWND window = MakeNoticeWindow();
    ASSERT_NE(window, nullptr);
    MCIDEVICEID device = Open(scratch.Path("a.wav"));
    ASSERT_NE(device, 0u);
    // An empty range ends at once: its notice is posted right away, yet not delivered inside the call.
    MCI_PLAY_PARMS play{reinterpret_cast<DWORD_PTR>(window), 0, 0};
    ASSERT_EQ(mciSendCommandA(device, MCI_PLAY, MCI_NOTIFY | MCI_FROM | MCI_TO, reinterpret_cast<DWORD_PTR>(&play)), 0u);
    EXPECT_TRUE(Notices().empty());
    EXPECT_TRUE(probe::PumpUntil([] { return !Notices().empty(); }));
    // Whatever was left plays out, and no second notice follows.
    ASSERT_TRUE(output.PullUntilIdle());
    DeliverPosted();
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_EQ(Notices()[0], (probe::Notice{window, MCI_NOTIFY_SUCCESSFUL}));
    Close(device);
    DestroyWindow(window);
}

TEST(WindowNotices, NoneReachesAWindowThatHasGone) {
    Notices().clear();
    Scratch scratch;
    media_testing::PulledOutput output;
    WriteWave(scratch.Path("a.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, Noise16(44100, 2, 4410, 1));
    HWND gone = MakeNoticeWindow();
    MCIDEVICEID device = Open(scratch.Path("a.wav"));
    ASSERT_EQ(PlayNotify(device, gone), 0u);
    DestroyWindow(gone);
    // A window made afterwards may even get the same handle; the notice is not its.
    HWND later = MakeNoticeWindow();
    // The file plays to its end, its notice is posted, and nothing arrives.
    ASSERT_TRUE(output.PullUntilIdle());
    DeliverPosted();
    EXPECT_TRUE(Notices().empty());
    Close(device);
    DestroyWindow(later);
}

}  // namespace
}  // namespace media_test
