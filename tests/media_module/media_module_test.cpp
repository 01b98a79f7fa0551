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
#include "tests/support/notice_window.h"
#include "tests/support/ui_probe.h"
#include "tests/support/wave_bytes.h"

namespace {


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

    HWND window = probe::MakeNoticeWindow();
    ASSERT_NE(window, nullptr);
    open.lpstrElementName = tone.c_str();
    ASSERT_EQ(mciSendCommandA(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&open)), 0u);
    MCI_PLAY_PARMS play{};
    play.dwCallback = reinterpret_cast<DWORD_PTR>(window);
    ASSERT_EQ(mciSendCommandA(open.wDeviceID, MCI_PLAY, MCI_NOTIFY, reinterpret_cast<DWORD_PTR>(&play)), 0u);
    EXPECT_TRUE(probe::PumpUntil([] { return !probe::Notices().empty(); }));
    EXPECT_EQ(probe::NoticeCodes(), std::vector<WPARAM>{MCI_NOTIFY_SUCCESSFUL});
    MCI_GENERIC_PARMS generic{};
    EXPECT_EQ(mciSendCommandA(open.wDeviceID, MCI_CLOSE, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&generic)), 0u);
    DestroyWindow(window);
    std::filesystem::remove_all(dir);
}

}  // namespace
