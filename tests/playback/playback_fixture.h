// The real main window, offscreen, over a folder of tiny wave files: what the
// play device and the queue show, and what reaches the sound output.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/media/wave_fixtures.h"
#include "tests/support/main_window.h"
#include "tests/support/ui_probe.h"

namespace playback_test {

class PlaybackTest : public testing::Test {
protected:
    void TearDown() override;

    // Writes a 16-bit stereo 44.1 kHz file of noise, frames long, into the folder.
    media_test::Sound AddWave(const std::string& name, std::size_t frames);
    // Opens the window on the folder (the program file taken to lie in it,
    // so that it has no help file).
    void OpenWindow();

    CMainDialog& dialog() { return window->dialog(); }
    // Selects exactly these entries, as the program's own calls do.
    void Select(const std::vector<int>& indices);
    void PressPlay() { window->Click(1005); }
    std::string Label() const { return window->Text(1003); }
    std::string Caption() const { return window->PlayCaption(); }
    std::vector<int> Selected() const { return window->Selected(); }
    int IndexOf(const std::string& name) const;
    // Dispatches events until the condition holds; false after five seconds.
    bool WaitFor(const std::function<bool()>& condition);
    // Dispatches events until the window is idle: not playing, caption "Play(&P)".
    bool WaitUntilIdle();

    probe::TempDir folder;
    // Every message box is recorded and closed, so that none can hold a test up.
    probe::MessageBoxWatcher boxes;
    std::unique_ptr<probe::MainWindow> window;
};

}  // namespace playback_test
