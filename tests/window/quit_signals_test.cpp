// SIGTERM and SIGINT end the program as their default actions do, except
// that a signal the program was started with ignored stays ignored: a shell
// starts a program in the background with SIGINT ignored, so that Ctrl+C in
// the script's terminal leaves it running.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

extern char** environ;

namespace {

struct Child {
    pid_t pid = 0;
    bool ready = false;
};

// Starts the watching program, with SIGINT ignored from its start when
// asked (as `trap "" INT` does before an exec), and waits for it to say
// that it watches.
Child StartWatching(bool sigint_ignored) {
    Child child;
    int out[2];
    if (pipe(out) != 0) return child;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    setenv("WATCHING_PROGRAM", WINDOW_QUIT_SIGNALS, 1);
    const char* argv[] = {"sh", "-c", sigint_ignored ? "trap '' INT; exec \"$WATCHING_PROGRAM\"" : "exec \"$WATCHING_PROGRAM\"",
                          nullptr};
    if (posix_spawn(&child.pid, "/bin/sh", &actions, &attributes, const_cast<char**>(argv), environ) != 0) child.pid = 0;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string said;
    pollfd readable{out[0], POLLIN, 0};
    while (child.pid > 0 && said.find('\n') == std::string::npos && poll(&readable, 1, 20000) > 0) {
        char buffer[16];
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got <= 0) break;
        said.append(buffer, static_cast<std::size_t>(got));
    }
    close(out[0]);
    child.ready = said == "ready\n";
    return child;
}

int WaitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return status;
}

TEST(QuitSignals, SigintEndsTheProgramUnlessItWasStartedIgnoringIt) {
    for (const bool ignored : {false, true}) {
        SCOPED_TRACE(ignored ? "started with SIGINT ignored" : "started with SIGINT at its default");
        const Child child = StartWatching(ignored);
        ASSERT_GT(child.pid, 0);
        EXPECT_TRUE(child.ready);
        // Both at once: a pending SIGINT is taken before SIGTERM, so the
        // signal that ended it tells whether SIGINT was heard.
        kill(child.pid, SIGINT);
        kill(child.pid, SIGTERM);
        const int status = WaitFor(child.pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), ignored ? SIGTERM : SIGINT);
    }
}

}  // namespace
