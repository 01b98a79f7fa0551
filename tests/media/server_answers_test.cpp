// The program's output on a sound server that takes the connection but gives
// no stream: one that accepts and never answers, and a PulseAudio server
// with no sink. Either way the open fails, and soon: the window waits on
// it. Nothing else is tried in the server's place (SDL's backends reach
// that same server, and SDL's PulseAudio backend crashes on one without a
// default sink).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/media/output.h"

extern char** environ;

namespace {

class NoSource final : public media::OutputSource {
public:
    std::size_t Fill(float* frames, std::size_t count, std::size_t) override {
        std::memset(frames, 0, count * sizeof(float));
        return 0;
    }
    std::size_t Ready() const override { return 0; }
};

// A directory of the test's own, which the client library is pointed into.
class ScratchDir {
public:
    ScratchDir() {
        char dir[] = "/tmp/server-answers-XXXXXX";
        if (mkdtemp(dir) != nullptr) path_ = dir;
        setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
        setenv("HOME", path_.c_str(), 1);
        unsetenv("SDL_AUDIODRIVER");
        setenv("PULSE_SERVER", ("unix:" + Socket()).c_str(), 1);
    }
    ~ScratchDir() {
        if (!path_.empty()) std::filesystem::remove_all(path_);
    }
    std::string Socket() const { return path_ + "/native"; }

private:
    std::string path_;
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
    ScratchDir dir;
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
    ScratchDir dir;
    const std::string protocol = "module-native-protocol-unix socket=" + dir.Socket();
    // It ends by itself once idle, should the test die before it ends it.
    const char* argv[] = {"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=10", "--use-pid-file=no",
                          "--log-target=stderr", "--log-level=0", "-L", protocol.c_str(), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, "pulseaudio", &quiet, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&quiet);
    ASSERT_EQ(spawned, 0);
    bool up = false;
    for (int tries = 0; tries < 200 && !up; ++tries) {
        up = std::system("pactl info >/dev/null 2>&1") == 0;
        if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (up) {
        const std::optional<bool> opened = OpenEnds();
        EXPECT_EQ(opened, std::optional<bool>(false)) << "the open should end, having opened nothing";
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    ASSERT_TRUE(up) << "the server never answered";
}

}  // namespace
