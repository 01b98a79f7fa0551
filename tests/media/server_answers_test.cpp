// The program's output on a sound server that takes the connection but gives
// no stream: one that accepts and never answers, and a PulseAudio server
// with no sink. Either way the open fails, and soon: the window waits on
// it. Nothing else is tried in the server's place (SDL's backends reach
// that same server, and SDL's PulseAudio backend crashes on one without a
// default sink).
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/media/output.h"
#include "tests/media/private_server.h"

namespace {

class NoSource final : public media::OutputSource {
public:
    std::size_t Fill(float* frames, std::size_t count, std::size_t) override {
        std::memset(frames, 0, count * sizeof(float));
        return 0;
    }
    std::size_t Ready() const override { return 0; }
};

// The system output's open on a thread of its own: whether it has ended
// within a wait that is many times the open's own limit and far short of
// the half minute each of libpulse's waits takes. An open that never ends
// is left to itself; the test has failed by then.
struct OpenOutcome {
    std::mutex mutex;
    std::condition_variable ended;
    std::optional<bool> opened;
};

std::optional<bool> OpenEnds() {
    auto outcome = std::make_shared<OpenOutcome>();
    std::thread([outcome] {
        NoSource source;
        std::unique_ptr<media::Output> output = media::MakeSystemOutput();
        const bool opened = output->Open(media::FrameFormat{44100, 2}, source).ok();
        output->Close();
        std::lock_guard lock(outcome->mutex);
        outcome->opened = opened;
        outcome->ended.notify_all();
    }).detach();
    std::unique_lock lock(outcome->mutex);
    outcome->ended.wait_for(lock, std::chrono::seconds(20), [&] { return outcome->opened.has_value(); });
    return outcome->opened;
}

TEST(ServerAnswers, AServerThatAcceptsAndNeverAnswersFailsTheOpenSoon) {
    media_test::ServerDirectory dir;
    unsetenv("SDL_AUDIODRIVER");
    // Listening is enough: the system completes the connection, and nothing reads it.
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, dir.Socket().c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 16), 0);
    const std::optional<bool> opened = OpenEnds();
    ASSERT_TRUE(opened.has_value()) << "the open was still waiting for the server after 20 s";
    EXPECT_FALSE(*opened);
    close(listener);
}

TEST(ServerAnswers, APulseAudioServerWithNoSinkFailsTheOpen) {
    if (!media_test::HavePulseServer()) GTEST_SKIP() << "no pulseaudio or pactl";
    media_test::ServerDirectory dir;
    unsetenv("SDL_AUDIODRIVER");
    media_test::PulseServer server(dir, {});
    ASSERT_TRUE(server.Up()) << "the server never answered";
    const std::optional<bool> opened = OpenEnds();
    EXPECT_EQ(opened, std::optional<bool>(false)) << "the open should end, having opened nothing";
}

}  // namespace
