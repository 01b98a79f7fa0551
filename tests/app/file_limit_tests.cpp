// The program under a low limit on open files (ulimit -n): it raises its own
// soft limit where the hard one allows, and otherwise says why it cannot run
// and ends before the window system starts, instead of failing later inside
// the toolkit.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "platform/entry/file_limit.h"
#include "program_process.h"

namespace {

pid_t StartLimited(rlim_t soft, rlim_t hard, int stderr_fd) {
    return StartProgram([=] {
        dup2(stderr_fd, 2);
        const rlimit files{soft, hard};
        if (setrlimit(RLIMIT_NOFILE, &files) != 0) _exit(126);
    });
}

std::string SoftLimitOf(pid_t pid) {
    std::ifstream limits("/proc/" + std::to_string(pid) + "/limits");
    for (std::string line; std::getline(limits, line);) {
        if (line.starts_with("Max open files")) return std::to_string(std::stoul(line.substr(26)));
    }
    return {};
}

TEST(FileLimit, TooLowAHardLimitEndsTheProgramWithWhy) {
    int pipe_fds[2];
    ASSERT_EQ(pipe2(pipe_fds, O_CLOEXEC), 0);
    const pid_t pid = StartLimited(20, 20, pipe_fds[1]);
    close(pipe_fds[1]);
    int status = 0;
    const bool ended = WaitForEnd(pid, &status);
    if (!ended) EndProgram(pid);
    std::string said;
    std::array<char, 256> chunk{};
    ssize_t got = 0;
    while ((got = read(pipe_fds[0], chunk.data(), chunk.size())) > 0) said.append(chunk.data(), static_cast<std::size_t>(got));
    close(pipe_fds[0]);
    ASSERT_TRUE(ended) << "the program ran on";
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(said, "morvane: no more than 20 files may be open at once (ulimit -n); it needs " +
                        std::to_string(fewest_open_files) + "\n");
}

// Raised to what the program asks for, or to the hard limit where that is
// lower but still enough.
TEST(FileLimit, ALowSoftLimitIsRaisedAsFarAsTheHardOneAllows) {
    const struct {
        rlim_t hard;
        std::size_t raised;
    } cases[] = {{4096, wanted_open_files}, {fewest_open_files + 6, fewest_open_files + 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hard);
        const pid_t pid = StartLimited(20, c.hard, 2);
        int status = 0;
        const bool filled = WaitForList(pid, &status);
        const std::string soft = filled ? SoftLimitOf(pid) : "";
        EndProgram(pid);
        ASSERT_TRUE(filled) << "the list was never filled; exit status " << status;
        EXPECT_EQ(soft, std::to_string(c.raised));
    }
}

}  // namespace
