#include "tests/media/private_server.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

extern char** environ;

namespace media_test {

ServerDirectory::ServerDirectory() {
    char dir[] = "/tmp/pulse-server-XXXXXX";
    if (mkdtemp(dir) != nullptr) path_ = dir;
    setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
    setenv("HOME", path_.c_str(), 1);
    setenv("PULSE_SERVER", ("unix:" + Socket()).c_str(), 1);
}

ServerDirectory::~ServerDirectory() {
    if (!path_.empty()) std::filesystem::remove_all(path_);
}

PulseServer::PulseServer(const ServerDirectory& directory, const std::vector<std::string>& modules) {
    std::vector<std::string> args = {"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=10",
                                     "--use-pid-file=no", "--log-target=stderr", "--log-level=0",
                                     "-L", "module-native-protocol-unix socket=" + directory.Socket()};
    for (const std::string& module : modules) {
        args.push_back("-L");
        args.push_back(module);
    }
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid_, "pulseaudio", &quiet, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&quiet);
    // The server answers once it has loaded its modules; one that ended
    // has failed.
    for (int tries = 0; pid_ > 0 && tries < 200; ++tries) {
        if (std::system("pactl info >/dev/null 2>&1") == 0) {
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

PulseServer::~PulseServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

void PulseServer::Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

bool HavePulseServer() { return std::system("command -v pulseaudio pactl >/dev/null 2>&1") == 0; }

}  // namespace media_test
