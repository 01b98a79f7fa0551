#include "tests/files/silent_share.h"

#include <fcntl.h>
#include <linux/fuse.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace test_files {
namespace {

// The child: the share mounted on the device opened by the parent, which
// alone keeps the device open from then on; done is closed when body ends.
[[noreturn]] void Child(int device, int done, const std::string& point, const std::function<int()>& body)
{
    const std::string options = "fd=" + std::to_string(device) + ",rootmode=40000,user_id=0,group_id=0";
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("server:/share", point.c_str(), "fuse.sshfs", 0, options.c_str()) != 0) {
        ::_exit(kNoSilentShare);
    }
    ::close(device);
    const int code = body();
    ::close(done);
    ::_exit(code);
}

// Answers the kernel's opening request, so that the file system takes
// requests; true for it, false for any other request.
bool AnswerIfOpening(int device, const std::vector<char>& request)
{
    fuse_in_header header{};
    std::memcpy(&header, request.data(), sizeof header);
    if (header.opcode != FUSE_INIT) {
        return false;
    }
    struct {
        fuse_out_header header;
        fuse_init_out init;
    } reply{};
    reply.header.len = sizeof reply;
    reply.header.unique = header.unique;
    reply.init.major = FUSE_KERNEL_VERSION;
    reply.init.minor = FUSE_KERNEL_MINOR_VERSION;
    reply.init.max_write = 4096;
    return ::write(device, &reply, sizeof reply) == static_cast<ssize_t>(sizeof reply);
}

}  // namespace

SilentShareRun RunBesideSilentShare(const std::string& point, const std::function<int()>& body)
{
    SilentShareRun run;
    int device = ::open("/dev/fuse", O_RDWR);
    int done[2];
    if (device < 0 || ::pipe(done) != 0) {
        if (device >= 0) {
            ::close(device);
        }
        run.exit_code = kNoSilentShare;
        return run;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(done[0]);
        Child(device, done[1], point, body);
    }
    ::close(done[1]);
    std::vector<char> request(1 << 17);
    while (child > 0) {
        pollfd looks[2] = {{done[0], POLLIN, 0}, {device, POLLIN, 0}};
        if (::poll(looks, device >= 0 ? 2 : 1, -1) < 0) {
            continue;
        }
        if (looks[0].revents != 0) {
            break;  // body has ended
        }
        if ((looks[1].revents & POLLIN) == 0) {
            continue;
        }
        const ssize_t got = ::read(device, request.data(), request.size());
        if (got < static_cast<ssize_t>(sizeof(fuse_in_header)) || !AnswerIfOpening(device, request)) {
            run.asked = run.asked || got >= static_cast<ssize_t>(sizeof(fuse_in_header));
            ::close(device);  // the connection ends: the waiting request fails
            device = -1;
        }
    }
    if (device >= 0) {
        ::close(device);
    }
    ::close(done[0]);
    int status = 0;
    run.exit_code = child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace test_files
