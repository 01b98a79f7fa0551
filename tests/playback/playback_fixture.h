// The real main window, offscreen, over a folder of tiny wave files: what the
// play device and the queue show, and what reaches the sound output, which
// plays only what the test pulls from it (testing.h).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/media/testing.h"
#include "res/resource.h"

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
    void PressPlay() { window->Click(IDC_PLAY); }
    std::string Label() const { return window->Text(IDC_PLAY_FILE); }
    std::string Caption() const { return window->PlayCaption(); }
    std::vector<int> Selected() const { return window->Selected(); }
    int IndexOf(const std::string& name) const;
    // Dispatches events, and pulls what the output has ready a buffer at a
    // time, until the condition holds; false after five seconds.
    bool WaitFor(const std::function<bool()>& condition);
    // Dispatches events until the window is idle: not playing, caption "Play(&P)".
    bool WaitUntilIdle();
    // Plays whatever is queued to its end and dispatches every event that
    // follows, until nothing changes any more: where the program comes to rest.
    void Settle();

    // Declared before the window, which goes first.
    std::unique_ptr<media_testing::PulledOutput> output = std::make_unique<media_testing::PulledOutput>();
    probe::TempDir folder;
    // Every message box is recorded and closed, so that none can hold a test up.
    probe::MessageBoxWatcher boxes;
    std::unique_ptr<probe::MainWindow> window;
};

}  // namespace playback_test
