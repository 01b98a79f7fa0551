// SDL's output opens on a default sink of more channels than SDL plays.
// The test brings up a PulseAudio server of its own, in a directory of its
// own, with one null sink of ten channels, and has SDL play to it through
// its PulseAudio backend, as a user who names that backend does.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "platform/media/output.h"

extern char** environ;

namespace {

std::string CommandOutput(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
        pclose(pipe);
    }
    return out;
}

// A PulseAudio server whose only sink is a null sink of ten channels; the
// process's environment points the client library at it.
class TenChannelServer {
public:
    TenChannelServer() {
        char dir[] = "/tmp/sink-channels-XXXXXX";
        if (mkdtemp(dir) == nullptr) return;
        dir_ = dir;
        setenv("XDG_RUNTIME_DIR", dir, 1);
        setenv("HOME", dir, 1);
        setenv("PULSE_SERVER", ("unix:" + dir_ + "/native").c_str(), 1);
        const std::string socket = "module-native-protocol-unix socket=" + dir_ + "/native";
        const char* argv[] = {"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                              "--disallow-exit", "--log-target=stderr", "--log-level=0",
                              "-L", socket.c_str(), "-L", "module-null-sink sink_name=ten channels=10", nullptr};
        if (posix_spawnp(&pid_, "pulseaudio", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = -1;
        // Up once its sink is listed (or given up on when the server has ended).
        for (int tries = 0; pid_ > 0 && tries < 200; ++tries) {
            if (CommandOutput("pactl list short sinks 2>/dev/null").find("ten") != std::string::npos) {
                up_ = true;
                break;
            }
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~TenChannelServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    bool Up() const { return up_; }

private:
    std::string dir_;
    pid_t pid_ = -1;
    bool up_ = false;
};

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
    if (CommandOutput("command -v pulseaudio pactl").empty()) GTEST_SKIP() << "no pulseaudio or pactl";
    TenChannelServer server;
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
}

}  // namespace
