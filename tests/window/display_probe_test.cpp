// Which platform choices the start-up treats as connecting to a display
// server (those read the font configuration beside Qt's start), and the
// start on an X server that resets when its last client leaves.
#include "platform/window/display_probe.h"

#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <vector>

#include "tests/window/resetting_display.h"

extern char** environ;

namespace {

class PlatformVariable {
public:
    explicit PlatformVariable(const char* value) {
        if (const char* old = std::getenv("QT_QPA_PLATFORM")) saved_ = old;
        if (value != nullptr) setenv("QT_QPA_PLATFORM", value, 1);
        else unsetenv("QT_QPA_PLATFORM");
    }
    ~PlatformVariable() {
        if (saved_) setenv("QT_QPA_PLATFORM", saved_->c_str(), 1);
        else unsetenv("QT_QPA_PLATFORM");
    }

private:
    std::optional<std::string> saved_;
};

TEST(DisplayProbe, ThePlatformTriedFirstDecidesWhetherADisplayIsConnected) {
    const struct {
        const char* platform;
        bool connects;
    } cases[] = {
        {nullptr, true},  // Qt's default here is X
        {"", true},
        {"xcb", true},
        {"xcb:nograb", true},
        {"wayland", true},
        {"wayland-egl;xcb", true},
        {"offscreen", false},
        {"offscreen;xcb", false},
        {"minimal", false},
        {"vnc:size=640x480", false},
    };
    for (const auto& c : cases) {
        PlatformVariable platform(c.platform);
        EXPECT_EQ(window_system::ConnectsToDisplay(), c.connects) << (c.platform != nullptr ? c.platform : "(unset)");
    }
}

// Starts the window system in a program of its own on `display` (X, as Qt
// picks by default); its exit status as waitpid gives it, -1 if it did not run.
int StartWindowSystemOn(const std::string& display) {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view name(*variable, std::strcspn(*variable, "="));
        if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "QT_QPA_PLATFORM") continue;
        variables.emplace_back(*variable);
    }
    variables.push_back("DISPLAY=" + display);
    std::vector<char*> env;
    for (std::string& variable : variables) env.push_back(variable.data());
    env.push_back(nullptr);
    const char* argv[] = {WINDOW_NO_DISPLAY, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, WINDOW_NO_DISPLAY, &actions, nullptr, const_cast<char**>(argv), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return status;
}

// A server that runs nothing else resets when its last client leaves and
// drops the connection that comes meanwhile. The start's own look at the
// display is such a client: had it left before Qt connected, Qt's connection
// was dropped and Qt aborted the program. A program started just as the
// last client left (run again by a kiosk's loop) found no display at all.
TEST(DisplayProbe, TheWindowSystemStartsOnAServerThatResetsWhenItsLastClientLeaves) {
    for (const bool just_reset : {false, true}) {
        SCOPED_TRACE(just_reset ? "started just after the last client left" : "the server's only client");
        window_test::ResettingDisplay display(just_reset);
        if (display.name().empty()) GTEST_SKIP() << "Xvfb could not be started";
        const int status = StartWindowSystemOn(display.name());
        // 3: no display was found; SIGABRT: Qt could not connect.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << (WIFEXITED(status) ? "exit status " : "signal ")
            << (WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? WTERMSIG(status) : status);
        EXPECT_EQ(display.dropped(), just_reset ? 1 : 0);
    }
}

}  // namespace
