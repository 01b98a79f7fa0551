// The program file run as a process of its own, headless, for what only its
// entry does: each test changes the child's lot (streams, limits) before the
// program is executed, then looks at the process from outside.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

// Forks, runs prepare in the child, executes the program there with its
// stdout and stderr as they are after prepare.
pid_t StartProgram(const std::function<void()>& prepare);

// Waits until the program has filled its list (it then holds the mount table
// open for the drives) or has ended; true when filled. *status is the exit
// status when it ended.
bool WaitForList(pid_t pid, int* status);

// Waits until the program has ended; false when it runs on past a bound far
// beyond a start's.
bool WaitForEnd(pid_t pid, int* status);

// What descriptor fd of the process is open on, or "(closed)".
std::string OpenOn(pid_t pid, int fd);

// Ends the program, if running, and reaps it.
void EndProgram(pid_t pid);
