// SDL's output opens on a default sink of more channels than SDL plays.
// The test brings up a PulseAudio server of its own with one null sink of
// ten channels, and has SDL play to it through its PulseAudio backend, as a
// user who names that backend does.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/media/output.h"
#include "tests/media/private_server.h"

namespace {

// Counts the frames the output asks for; they are silence.
class CountingSource final : public media::OutputSource {
public:
    std::size_t Fill(float*, std::size_t count, std::size_t) override {
        std::lock_guard lock(mutex_);
        filled_ += count;
        changed_.notify_all();
        return 0;
    }
    std::size_t Ready() const override { return 0; }
    bool WaitFor(std::size_t frames) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return filled_ >= frames; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t filled_ = 0;
};

TEST(SdlOutput, ASinkOfMoreChannelsThanSdlPlaysGetsEightAndPlays) {
    if (!media_test::HavePulseServer()) GTEST_SKIP() << "no pulseaudio or pactl";
    media_test::ServerDirectory directory;
    media_test::PulseServer server(directory, {"module-null-sink sink_name=ten channels=10"});
    ASSERT_TRUE(server.Up()) << "the test's PulseAudio server did not come up";
    setenv("SDL_AUDIODRIVER", "pulseaudio", 1);

    std::unique_ptr<media::Output> output = media::MakeSdlOutput();
    CountingSource source;
    media::Result<media::OpenedOutput> opened = output->Open(media::FrameFormat{48000, 2}, source);
    ASSERT_TRUE(opened.ok()) << "SDL's device did not open on the ten-channel sink";
    EXPECT_EQ(opened.value().format.channels, 8);
    output->Start();
    // A tenth of a second's frames asked for: the device runs.
    EXPECT_TRUE(source.WaitFor(static_cast<std::size_t>(opened.value().format.rate / 10)));
    output->Close();
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
