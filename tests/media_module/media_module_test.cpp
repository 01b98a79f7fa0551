// The program's path to the media layer: the module beside the program file,
// loaded by the first request. Requests answer through it as the layer does,
// and its notices reach the window through the program's own PostMessageA.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/media/mci.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "tests/support/ui_probe.h"
#include "tests/support/wave_bytes.h"

namespace {

std::vector<WPARAM>& Notices() {
    static std::vector<WPARAM> notices;
    return notices;
}

LRESULT RecordNotices(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == MM_MCINOTIFY) Notices().push_back(wparam);
    return DefDlgProcA(window, message, wparam, lparam);
}

const DialogTemplate kWindow{.id = 1, .style = 0, .cx = 50, .cy = 20, .caption = "notices", .font_name = "ＭＳ Ｐゴシック"};

TEST(MediaModule, RequestsAndNoticesGoThroughTheModule) {
    std::string dir = (std::filesystem::temp_directory_path() / "morvane-module-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const std::string missing = dir + "/missing.wav";
    const std::string tone = dir + "/tone.wav";
    std::ofstream(tone, std::ios::binary) << probe::WaveBytes(0.1);

    MCI_OPEN_PARMS open{};
    open.lpstrDeviceType = "waveaudio";
    open.lpstrElementName = missing.c_str();
    EXPECT_EQ(mciSendCommandA(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&open)),
              MCIERR_FILE_NOT_FOUND);

    HWND window = CreateDialogFromTemplate(kWindow, nullptr, &RecordNotices, 0);
    ASSERT_NE(window, nullptr);
    open.lpstrElementName = tone.c_str();
    ASSERT_EQ(mciSendCommandA(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&open)), 0u);
    MCI_PLAY_PARMS play{};
    play.dwCallback = reinterpret_cast<DWORD_PTR>(window);
    ASSERT_EQ(mciSendCommandA(open.wDeviceID, MCI_PLAY, MCI_NOTIFY, reinterpret_cast<DWORD_PTR>(&play)), 0u);
    EXPECT_TRUE(probe::PumpUntil([] { return !Notices().empty(); }));
    EXPECT_EQ(Notices(), std::vector<WPARAM>{MCI_NOTIFY_SUCCESSFUL});
    MCI_GENERIC_PARMS generic{};
    EXPECT_EQ(mciSendCommandA(open.wDeviceID, MCI_CLOSE, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&generic)), 0u);
    DestroyWindow(window);
    std::filesystem::remove_all(dir);
}

}  // namespace
