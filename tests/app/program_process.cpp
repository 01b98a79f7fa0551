/*
 * Runs the program in a forked child and watches it from outside, through waitpid and its entries
 * under /proc. A test starts the child, polls until its list is filled or it has ended, then stops
 * and reaps it. Each wait sets its own deadline from the shared bound, so a hung program fails a
 * test instead of blocking it.
 */
#include "program_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

pid_t StartProgram(const std::function<void()>& prepare) {
    const pid_t child = fork();
    if (child != 0) return child;
    // Set before prepare runs, so prepare has the last word on the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    prepare();
    execl(MORVANE_PROGRAM, MORVANE_PROGRAM, static_cast<char*>(nullptr));
    // Reached only if execl failed; _exit skips the exit handlers and stream buffers inherited
    // from the test process.
    _exit(127);
}

namespace {

// A bound for a program that never gets where a test waits for it.
constexpr auto bound = std::chrono::seconds(30);

bool ListFilled(pid_t pid) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        std::error_code link_error;
        if (fs::read_symlink(entry.path(), link_error).filename() == "mountinfo") return true;
    }
    return false;
}

}  // namespace

bool WaitForList(pid_t pid, int* status) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < deadline) {
        if (ListFilled(pid)) return true;
        // WNOHANG yields 0 while the child runs, leaving *status untouched.
        if (waitpid(pid, status, WNOHANG) == pid) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

bool WaitForEnd(pid_t pid, int* status) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid, status, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

std::string OpenOn(pid_t pid, int fd) {
    std::error_code error;
    const fs::path target = fs::read_symlink("/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd), error);
    return error ? "(closed)" : target.string();
}

void EndProgram(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return;
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
}
