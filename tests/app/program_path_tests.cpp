// The program file's own path, from which the title and the help file's name
// come, also where /proc is not mounted: this test's own file, asked in a
// child that has unmounted /proc in a mount namespace of its own.
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "platform/entry/program_path.h"

namespace {

// Without its own mount namespace (no privilege for one), the child ends
// with 77.
std::string AskWithoutProc(int* status) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(pipe_fds[0]);
        if (unshare(CLONE_NEWNS) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) _exit(77);
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(77);
        if (umount2("/proc", MNT_DETACH) != 0 || access("/proc/self/exe", F_OK) == 0) _exit(77);
        const std::string path = ProgramPath();
        const bool written = write(pipe_fds[1], path.data(), path.size()) == static_cast<ssize_t>(path.size());
        _exit(written ? 0 : 1);
    }
    close(pipe_fds[1]);
    std::string answer;
    std::array<char, 512> chunk{};
    ssize_t got = 0;
    while ((got = read(pipe_fds[0], chunk.data(), chunk.size())) > 0) answer.append(chunk.data(), static_cast<std::size_t>(got));
    close(pipe_fds[0]);
    waitpid(child, status, 0);
    return answer;
}

TEST(ProgramPath, IsTheProgramFileWithoutProcToo) {
    const std::string own = std::filesystem::canonical("/proc/self/exe").string();
    EXPECT_EQ(ProgramPath(), own);
    int status = 0;
    const std::string without_proc = AskWithoutProc(&status);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "no mount namespace to unmount /proc in";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(without_proc, own);
}

}  // namespace
