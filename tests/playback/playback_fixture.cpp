#include "tests/playback/playback_fixture.h"

#include <QCoreApplication>
#include <sndfile.h>

#include <algorithm>

#include "platform/media/testing.h"
#include "tests/support/ui_probe.h"

namespace playback_test {

void PlaybackTest::TearDown() {
    window.reset();
    media_testing::ClearFailures();
    // Whatever a test left open or playing ends with it, so that the next finds the layer as new.
    media_testing::CloseAllDevices();
    media_testing::CloseOutput();
}

media_test::Sound PlaybackTest::AddWave(const std::string& name, std::size_t frames) {
    static std::uint32_t seed = 1;
    media_test::Sound sound = media_test::Noise16(44100, 2, frames, seed++);
    media_test::WriteWave(folder.path() / name, SF_FORMAT_WAV | SF_FORMAT_PCM_16, sound);
    return sound;
}

void PlaybackTest::OpenWindow() { window = std::make_unique<probe::MainWindow>(folder.path(), folder.path() / "morvane"); }

void PlaybackTest::Select(const std::vector<int>& indices) {
    const int count = dialog().m_lstFiles.GetCount();
    for (int i = 0; i < count; ++i) {
        bool wanted = std::find(indices.begin(), indices.end(), i) != indices.end();
        if ((dialog().m_lstFiles.GetSel(i) > 0) != wanted) dialog().m_lstFiles.SetSel(i, wanted ? TRUE : FALSE);
    }
}

int PlaybackTest::IndexOf(const std::string& name) const {
    std::vector<std::string> entries = window->Entries();
    auto found = std::find(entries.begin(), entries.end(), " " + name);
    return found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
}

bool PlaybackTest::WaitFor(const std::function<bool()>& condition) {
    return probe::PumpUntil([&] {
        // A buffer at a time, as a device takes it, so that the condition is seen as soon as it holds.
        if (output) output->PullReady(1024);
        return condition();
    });
}

void PlaybackTest::Settle() {
    do {
        ASSERT_TRUE(output->PullUntilIdle());
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    } while (!media_testing::WaitUntilOutputIdle(0));
}

bool PlaybackTest::WaitUntilIdle() {
    return WaitFor([this] { return !dialog().m_bPlaying && Caption() == "Play(&P)"; });
}

}  // namespace playback_test
