// The program started with standard streams closed, as `morvane 2>&-` or a
// launcher that closes them starts it: each is open on /dev/null once the
// window is up, so that what a library writes to stderr reaches no file or
// connection of the program's own.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

pid_t StartWithClosed(const std::vector<int>& closed) {
    const pid_t child = fork();
    if (child != 0) return child;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (const int stream : closed) close(stream);
    execl(MORVANE_PROGRAM, MORVANE_PROGRAM, static_cast<char*>(nullptr));
    _exit(127);
}

std::string Target(pid_t pid, int fd) {
    std::error_code error;
    const fs::path target = fs::read_symlink("/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd), error);
    return error ? "(closed)" : target.string();
}

// The list is filled once the program holds the mount table open for the
// drives; by then the display and its fonts are open too.
bool ListFilled(pid_t pid) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        std::error_code link_error;
        if (fs::read_symlink(entry.path(), link_error).filename() == "mountinfo") return true;
    }
    return false;
}

struct ClosedStreams {
    const char* name;
    std::vector<int> closed;
};

void PrintTo(const ClosedStreams& streams, std::ostream* out) { *out << streams.name; }

class StandardStreams : public testing::TestWithParam<ClosedStreams> {};

TEST_P(StandardStreams, AreOpenOnDevNull) {
    const pid_t pid = StartWithClosed(GetParam().closed);
    ASSERT_GT(pid, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int status = 0;
    bool ended = false;
    while (!ListFilled(pid) && std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::vector<std::string> streams;
    for (int fd = 0; fd <= 2; ++fd) streams.push_back(Target(pid, fd));
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    ASSERT_FALSE(ended) << "the program ended at start, status " << status;
    for (const int fd : GetParam().closed) EXPECT_EQ(streams[fd], "/dev/null") << "stream " << fd;
}

INSTANTIATE_TEST_SUITE_P(Closed, StandardStreams,
                         testing::Values(ClosedStreams{"All", {0, 1, 2}}, ClosedStreams{"StderrAlone", {2}},
                                         ClosedStreams{"StdinAlone", {0}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
