/*
 * Stands in front of a private Xvfb as a display of its own, passing bytes between each client and
 * the server, and acts out a server reset: once the last client has left, the next connection is
 * closed unanswered and the one after it is served. The constructor starts the server, takes a
 * display name and only then starts the thread that runs the forwarding loop. From then on that
 * thread alone changes the links and the reset flag; the destructor stops and joins it before it
 * closes what the thread was using.
 */
#include "tests/window/resetting_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace window_test {
namespace {

// The abstract socket name X clients try first for display n.
sockaddr_un DisplayAddress(int n, socklen_t* length) {
    sockaddr_un address{};
    // The first byte of sun_path stays zero, which makes the name abstract. Every byte within the
    // length counts as part of such a name, so the length stops at the last character: 19 for
    // display 200, plus the zero byte and the offset of sun_path.
    address.sun_family = AF_UNIX;
    const int written = std::snprintf(address.sun_path + 1, sizeof address.sun_path - 1, "/tmp/.X11-unix/X%d", n);
    *length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + written);
    return address;
}

// The line Xvfb writes to -displayfd once it listens; empty if it does not
// within 20 s.
std::string ReadLine(int fd) {
    std::string line;
    pollfd ready{fd, POLLIN, 0};
    // The line may come in pieces; a timeout or the end of the pipe also ends the wait.
    while (line.find('\n') == std::string::npos && poll(&ready, 1, 20000) > 0) {
        char buffer[32];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) break;
        line.append(buffer, static_cast<std::size_t>(got));
    }
    return line.substr(0, line.find('\n'));
}

// Moves what is waiting on `from` to `to`; false once either has ended.
bool Pass(int from, int to) {
    char buffer[65536];
    const ssize_t got = read(from, buffer, sizeof buffer);
    // An interrupted read moves nothing but keeps the link, and the next poll finds the data
    // again.
    if (got <= 0) return got < 0 && errno == EINTR;
    // A write may take only part of the data, so the rest is offered until all of it has gone.
    for (ssize_t done = 0; done < got;) {
        const ssize_t put = write(to, buffer + done, static_cast<std::size_t>(got - done));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += put;
    }
    return true;
}

}  // namespace

ResettingDisplay::ResettingDisplay(bool just_reset) : resetting_(just_reset) {
    // After a failure no thread runs, and the destructor clears up whatever was started.
    if (pipe2(stop_, O_CLOEXEC) != 0 || !StartServer() || !Listen()) return;
    thread_ = std::thread([this] { Run(); });
}

ResettingDisplay::~ResettingDisplay() {
    if (thread_.joinable()) {
        // The byte wakes Run from its endless poll.
        const char stop = 0;
        (void)!write(stop_[1], &stop, 1);
        thread_.join();
    }
    for (const Link& link : links_) {
        close(link.client);
        close(link.server);
    }
    for (const int fd : {listener_, stop_[0], stop_[1]}) {
        if (fd >= 0) close(fd);
    }
    if (server_pid_ > 0) {
        // Waiting after the signal reaps the server, so none is left as a zombie.
        kill(server_pid_, SIGTERM);
        int status = 0;
        waitpid(server_pid_, &status, 0);
    }
}

bool ResettingDisplay::StartServer() {
    int number[2];
    // Made without O_CLOEXEC, unlike the other descriptors: Xvfb must inherit the write end, whose
    // number it gets as an argument.
    if (pipe(number) != 0) return false;
    const std::string fd_text = std::to_string(number[1]);
    // -noreset: the resets are this front's, made where the test wants them.
    const char* argv[] = {"Xvfb", "-displayfd", fd_text.c_str(), "-screen", "0", "640x480x24",
                          "-nolisten", "tcp", "-noreset", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, number[0]);
    if (posix_spawnp(&server_pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) != 0) {
        // Zero marks that there is no server to read from here or to end in the destructor.
        server_pid_ = 0;
    }
    posix_spawn_file_actions_destroy(&actions);
    // With this copy of the write end closed, a server that dies early ends the read at once
    // instead of letting it wait out the timeout.
    close(number[1]);
    const std::string line = server_pid_ > 0 ? ReadLine(number[0]) : std::string();
    close(number[0]);
    if (line.empty()) return false;
    server_display_ = std::stoi(line);
    return true;
}

// Takes the first display number from 200 on that no server holds: neither
// its abstract socket nor its lock file.
bool ResettingDisplay::Listen() {
    for (int n = 200; n < 1000; ++n) {
        struct stat status {};
        if (lstat(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), &status) == 0) continue;
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        socklen_t length = 0;
        const sockaddr_un address = DisplayAddress(n, &length);
        // bind fails when another socket holds the name, and the next number is tried. An abstract
        // name goes with its socket, so no file needs removing.
        if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 && listen(fd, 16) == 0) {
            listener_ = fd;
            name_ = ":" + std::to_string(n);
            return true;
        }
        close(fd);
    }
    return false;
}

void ResettingDisplay::Run() {
    for (;;) {
        // Built anew each turn: stop pipe, listener, then two entries per link, so link 1 has its
        // client at 4 and its server at 5.
        std::vector<pollfd> ready{{stop_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        for (const Link& link : links_) {
            ready.push_back({link.client, POLLIN, 0});
            ready.push_back({link.server, POLLIN, 0});
        }
        if (poll(ready.data(), ready.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (ready[0].revents != 0) return;
        // Ends first, then arrivals: a client that closed before another
        // connected has left by the time that one is taken.
        std::vector<Link> open;
        for (std::size_t i = 0; i < links_.size(); ++i) {
            const Link link = links_[i];
            bool alive = true;
            // Any event counts, hang-ups and errors too, as the read in Pass then reports the end.
            if (ready[2 + 2 * i].revents != 0) alive = Pass(link.client, link.server);
            if (alive && ready[3 + 2 * i].revents != 0) alive = Pass(link.server, link.client);
            if (alive) {
                open.push_back(link);
            } else {
                close(link.client);
                close(link.server);
            }
        }
        // Set only in the turn that loses the last link. A dropped connection never becomes a
        // link, so it does not cause another drop.
        if (!links_.empty() && open.empty()) resetting_ = true;
        links_ = std::move(open);
        // Comes after links_ is replaced: the indexes into ready match the old list, and Accept
        // needs the flag just set.
        if (ready[1].revents != 0) Accept();
    }
}

void ResettingDisplay::Accept() {
    const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;
    if (resetting_) {
        resetting_ = false;
        ++dropped_;
        close(client);
        return;
    }
    const int server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    socklen_t length = 0;
    const sockaddr_un address = DisplayAddress(server_display_, &length);
    // A client the server cannot be reached for is closed too, but not counted as dropped.
    if (server < 0 || connect(server, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        if (server >= 0) close(server);
        close(client);
        return;
    }
    // The link now owns both descriptors; Run closes them when either side ends, the destructor if
    // it is still open.
    links_.push_back({client, server});
}

}  // namespace window_test
