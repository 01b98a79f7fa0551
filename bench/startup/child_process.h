// One measured run of a program: spawned with a given environment in a given
// directory, its output discarded, ended with SIGKILL once it has been
// measured, and reaped with wait4 so that its peak resident set is known.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

struct SpawnRequest {
    std::string program;
    std::string directory;
    std::vector<std::string> environment;  // "NAME=value", the whole environment
    int probe_fd = -1;                     // handed to the child as fd 3 when >= 0
};

class ChildProcess {
public:
    // Starts the program; Pid() is 0 when it could not be started.
    explicit ChildProcess(const SpawnRequest& request);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();  // kills and reaps it if still running

    pid_t Pid() const { return pid_; }
    // Whether it is still running (reaps it if it has ended).
    bool Running();
    // Kills it, reaps it and returns its peak resident set in KiB.
    long KillAndPeakKiB();
    // The wait status once reaped.
    int Status() const { return status_; }

private:
    long Reap(bool block);

    pid_t pid_ = 0;
    bool reaped_ = false;
    int status_ = 0;
    long peak_kib_ = -1;
};

// The CLOCK_MONOTONIC time in nanoseconds.
long long MonotonicNs();
