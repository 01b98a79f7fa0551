// Notices through the real window system: they arrive through the window's
// event loop after the request has returned, and never reach a window that
// has gone, nor one made after it.
#include "tests/media/mci_calls.h"
#include "tests/media/wave_fixtures.h"

#include "platform/window/messages.h"
#include "platform/window/styles.h"
#include "platform/window/window.h"
#include "tests/support/ui_probe.h"

#include <sndfile.h>

#include <gtest/gtest.h>

#include <utility>

namespace media_test {
namespace {

std::vector<std::pair<HWND, WPARAM>> g_delivered;

LRESULT NoticeProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == MM_MCINOTIFY) {
        g_delivered.emplace_back(window, wparam);
        return 0;
    }
    if (message == WM_INITDIALOG) return TRUE;
    return DefDlgProcA(window, message, wparam, lparam);
}

HWND MakeWindow() {
    DialogTemplate dialog;
    dialog.style = WS_POPUP | WS_CAPTION;
    dialog.cx = 100;
    dialog.cy = 40;
    dialog.caption = "notices";
    return CreateDialogFromTemplate(dialog, nullptr, &NoticeProc, 0);
}

TEST(WindowNotices, ArriveThroughTheLoopNeverInsideTheCall) {
    g_delivered.clear();
    Scratch scratch;
    WriteWave(scratch.Path("a.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, Noise16(44100, 2, 441, 1));
    HWND window = MakeWindow();
    ASSERT_NE(window, nullptr);
    MCIDEVICEID device = Open(scratch.Path("a.wav"));
    ASSERT_NE(device, 0u);
    // An empty range ends at once: its notice is posted right away, yet not delivered inside the call.
    MCI_PLAY_PARMS play{reinterpret_cast<DWORD_PTR>(window), 0, 0};
    ASSERT_EQ(mciSendCommandA(device, MCI_PLAY, MCI_NOTIFY | MCI_FROM | MCI_TO, reinterpret_cast<DWORD_PTR>(&play)), 0u);
    EXPECT_TRUE(g_delivered.empty());
    EXPECT_TRUE(probe::PumpUntil([] { return !g_delivered.empty(); }));
    probe::PumpFor(std::chrono::milliseconds(200));
    ASSERT_EQ(g_delivered.size(), 1u);
    EXPECT_EQ(g_delivered[0], std::make_pair(window, MCI_NOTIFY_SUCCESSFUL));
    Close(device);
    DestroyWindow(window);
}

TEST(WindowNotices, NoneReachesAWindowThatHasGone) {
    g_delivered.clear();
    Scratch scratch;
    WriteWave(scratch.Path("a.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, Noise16(44100, 2, 4410, 1));
    HWND gone = MakeWindow();
    MCIDEVICEID device = Open(scratch.Path("a.wav"));
    ASSERT_EQ(PlayNotify(device, gone), 0u);
    DestroyWindow(gone);
    // A window made afterwards may even get the same handle; the notice is not its.
    HWND later = MakeWindow();
    probe::PumpFor(std::chrono::milliseconds(600));
    EXPECT_TRUE(g_delivered.empty());
    Close(device);
    DestroyWindow(later);
}

}  // namespace
}  // namespace media_test
