// A file on a share whose server stops answering partway through it: the
// play's decoder waits in a read that does not return. Stop, a play asked
// again and Close answer without waiting on the share, the output goes on to
// play the next file, and the file is let go once its read returns. Before,
// Stop joined the decoder and held the window thread, and with it the whole
// window, for as long as the share kept the read: for ever on a hard mount.
#include "tests/media/mci_calls.h"
#include "tests/media/wave_fixtures.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sndfile.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/media/error.h"

extern char** environ;

namespace media_test {
namespace {

using media_testing::NoticeRecorder;
using media_testing::PulledOutput;

constexpr int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
constexpr std::size_t kBuffer = 1024;

// The share's server (stalling_share_server), run beside the test, and what
// it says, a line at a time.
class StallingShare {
public:
    StallingShare(const std::filesystem::path& folder, const std::filesystem::path& file, std::uint64_t hold_from) {
        int to[2], from[2];
        if (pipe2(to, O_CLOEXEC) != 0 || pipe2(from, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, to[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, from[1], STDOUT_FILENO);
        const std::string folder_text = folder.string(), file_text = file.string(), hold_text = std::to_string(hold_from);
        const char* argv[] = {STALLING_SHARE_SERVER, folder_text.c_str(), file_text.c_str(), hold_text.c_str(), nullptr};
        if (posix_spawn(&pid_, STALLING_SHARE_SERVER, &actions, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(to[0]);
        close(from[1]);
        input_ = to[1];
        output_ = from[0];
        mounted_ = pid_ > 0 && Await("mounted", 20000);
    }
    ~StallingShare() {
        if (input_ >= 0) close(input_);  // the server unmounts and ends
        if (output_ >= 0) close(output_);
        int status = 0;
        if (pid_ > 0) waitpid(pid_, &status, 0);
    }
    StallingShare(const StallingShare&) = delete;
    StallingShare& operator=(const StallingShare&) = delete;

    bool mounted() const { return mounted_; }
    // A path in the share as this process reaches it: into the server's own
    // mount namespace.
    std::filesystem::path Reach(const std::filesystem::path& path) const {
        return "/proc/" + std::to_string(pid_) + "/root" + path.string();
    }

    // Whether the server says `line` within timeout_ms; the lines before it
    // are passed over.
    bool Await(const std::string& line, int timeout_ms) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        for (;;) {
            for (std::size_t end; (end = said_.find('\n')) != std::string::npos;) {
                const std::string next = said_.substr(0, end);
                said_.erase(0, end + 1);
                if (next == line) return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            pollfd readable{output_, POLLIN, 0};
            if (poll(&readable, 1, static_cast<int>(std::max<long long>(0, left.count()))) <= 0) return false;
            char chunk[256];
            const ssize_t got = read(output_, chunk, sizeof chunk);
            if (got <= 0) return false;
            said_.append(chunk, static_cast<std::size_t>(got));
        }
    }

    void Release() {
        if (write(input_, "release\n", 8) != 8) ADD_FAILURE() << "the share's server has gone";
    }

private:
    pid_t pid_ = 0;
    int input_ = -1;
    int output_ = -1;
    bool mounted_ = false;
    std::string said_;
};

TEST(StalledShare, StopCloseAndTheNextFileDoNotWaitForAReadTheShareHolds) {
    Scratch scratch;
    // Three seconds; reads past the first second are held.
    WriteWave(scratch.Path("long.wav"), kWav16, Noise16(44100, 2, 3 * 44100, 11));
    const Sound next = Noise16(44100, 2, 4410, 12);
    WriteWave(scratch.Path("next.wav"), kWav16, next);
    std::filesystem::create_directory(scratch.Path("share"));
    StallingShare share(scratch.Path("share"), scratch.Path("long.wav"), 44 + 44100 * 4);
    if (!share.mounted()) GTEST_SKIP() << "no share could be mounted here (it needs root and /dev/fuse)";

    NoticeRecorder notices;
    {
        PulledOutput output(0, kBuffer);
        const MCIDEVICEID device = Open(share.Reach(scratch.Path("share") / "slow.wav"));
        ASSERT_NE(device, 0u);
        ASSERT_EQ(SetSamples(device), 0u);
        ASSERT_EQ(PlayNotify(device), 0u);
        // Played on, as a device keeps its time, until the decoder reaches a read the share holds.
        bool held = false;
        for (int turn = 0; turn < 20000 && !held; ++turn) {
            output.Pull(kBuffer);
            held = share.Await("held", 1);
        }
        ASSERT_TRUE(held) << "the decoder never reached the part the share holds";

        EXPECT_EQ(Stop(device), 0u);
        EXPECT_FALSE(share.Await("answered", 0)) << "Stop returned only once the share answered the read";
        ASSERT_TRUE(notices.WaitFor(1, 10000));
        EXPECT_EQ(notices.notices()[0].code, static_cast<WPARAM>(MCI_NOTIFY_ABORTED));
        // The file is the held read's: a new play of it fails as a read of the file does.
        EXPECT_EQ(PlayNotify(device), media::ToMciError(media::ErrorKind::FileUnreadable));
        EXPECT_EQ(Close(device), 0u);
        EXPECT_FALSE(share.Await("answered", 0)) << "Close returned only once the share answered the read";
    }

    // The output is free for the next file, which plays whole.
    {
        PulledOutput output(0, kBuffer);
        const MCIDEVICEID device = Open(scratch.Path("next.wav"));
        ASSERT_NE(device, 0u);
        ASSERT_EQ(SetSamples(device), 0u);
        ASSERT_EQ(PlayNotify(device), 0u);
        ASSERT_TRUE(output.PullUntilIdle());
        EXPECT_EQ(Close(device), 0u);
        EXPECT_EQ(output.samples(), std::vector<float>(next.samples.begin(), next.samples.end()));
    }
    EXPECT_FALSE(share.Await("answered", 0)) << "the share answered before the test let it";

    // Once the share answers, the stopped play's decoder ends and lets the file go.
    share.Release();
    EXPECT_TRUE(share.Await("closed", 20000)) << "the file was never closed";
}

}  // namespace
}  // namespace media_test
