#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

long long MonotonicNs() {
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

ChildProcess::ChildProcess(const SpawnRequest& request) {
    std::vector<char*> environment;
    for (const std::string& entry : request.environment) environment.push_back(const_cast<char*>(entry.c_str()));
    environment.push_back(nullptr);
    char* argv[] = {const_cast<char*>(request.program.c_str()), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (request.probe_fd >= 0) posix_spawn_file_actions_adddup2(&actions, request.probe_fd, 3);
    posix_spawn_file_actions_addchdir_np(&actions, request.directory.c_str());
    if (posix_spawn(&pid_, request.program.c_str(), &actions, nullptr, argv, environment.data()) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !reaped_) KillAndPeakKiB();
}

bool ChildProcess::Running() {
    if (pid_ <= 0 || reaped_) return false;
    Reap(false);
    return !reaped_;
}

long ChildProcess::KillAndPeakKiB() {
    if (pid_ <= 0) return -1;
    if (!reaped_) {
        kill(pid_, SIGKILL);
        Reap(true);
    }
    return peak_kib_;
}

long ChildProcess::Reap(bool block) {
    rusage usage {};
    const pid_t got = wait4(pid_, &status_, block ? 0 : WNOHANG, &usage);
    if (got == pid_) {
        reaped_ = true;
        peak_kib_ = usage.ru_maxrss;
    }
    return peak_kib_;
}
