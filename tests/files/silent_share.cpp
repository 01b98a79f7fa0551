/*
 * Runs a test body beside a FUSE share whose requests are served by hand over /dev/fuse. The
 * parent opens the device and a pipe, then forks; the child mounts the share in its own namespace,
 * sends one byte and runs the body, while the parent hands requests to a small server. A question
 * left unanswered makes the parent close the device, which fails the call waiting in the child.
 * The pipe carries both signals: its byte starts the serving loop, its end stops it.
 */
#include "tests/files/silent_share.h"

#include <fcntl.h>
#include <linux/fuse.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <vector>

namespace test_files {
namespace {

// Holds a reference to the share's names, so the share must outlive it; the device stays the
// caller's to close.
class Server {
public:
    Server(int device, const SilentShare& share)
        : device_(device), names_(share.names), answers_for_root_(share.answers_for_root)
    {
    }

    // Answers what a listing of the root needs (and what its status is, if
    // it answers for its root); false for any other question, which is left
    // unanswered.
    bool Serve(const char* request, std::size_t size)
    {
        fuse_in_header header{};
        std::memcpy(&header, request, sizeof header);
        const char* body = request + sizeof header;
        switch (header.opcode) {
        case FUSE_INIT: {
            fuse_init_out init{};
            init.major = FUSE_KERNEL_VERSION;
            init.minor = FUSE_KERNEL_MINOR_VERSION;
            init.max_write = 4096;
            return Reply(header, &init, sizeof init);
        }
        case FUSE_OPENDIR: {
            const fuse_open_out open{};
            return Reply(header, &open, sizeof open);
        }
        case FUSE_READDIR: {
            fuse_read_in read{};
            // The caller has checked that size covers the header, so the subtraction cannot wrap.
            std::memcpy(&read, body, std::min(sizeof read, size - sizeof header));
            const std::vector<char>& all = Listing();
            // An offset at the end gives an empty reply, which tells the kernel that the listing
            // is over.
            const std::size_t from = std::min<std::size_t>(read.offset, all.size());
            return Reply(header, all.data() + from, std::min<std::size_t>(all.size() - from, read.size));
        }
        // Opening gave out no handle with state behind it, so there is nothing to free.
        case FUSE_RELEASEDIR:
            return Reply(header, nullptr, 0);
        case FUSE_GETATTR: {
            if (!answers_for_root_ || header.nodeid != FUSE_ROOT_ID) {
                return false;
            }
            fuse_attr_out status{};
            status.attr.ino = FUSE_ROOT_ID;
            status.attr.mode = S_IFDIR | 0755;
            status.attr.nlink = 2;
            return Reply(header, &status, sizeof status);
        }
        default:
            return false;
        }
    }

private:
    // The names as the kernel takes them: each record's offset is where the
    // next begins, so that a reading may go on from any of them.
    const std::vector<char>& Listing()
    {
        if (!listing_.empty() || names_.empty()) {
            return listing_;
        }
        for (std::size_t i = 0; i < names_.size(); ++i) {
            const std::size_t start = listing_.size();
            // Records are padded to 8 bytes: a name of 14 bytes after the 24 of the fixed part
            // makes 38, rounded up to 40.
            const std::size_t length = FUSE_DIRENT_ALIGN(FUSE_NAME_OFFSET + names_[i].size());
            listing_.resize(start + length, '\0');
            fuse_dirent entry{};
            entry.ino = 100 + i;
            entry.off = start + length;
            entry.namelen = static_cast<uint32_t>(names_[i].size());
            // A caller that wants the type has to ask about the name itself, and Serve leaves that
            // unanswered.
            entry.type = 0;  // unknown
            std::memcpy(listing_.data() + start, &entry, FUSE_NAME_OFFSET);
            std::memcpy(listing_.data() + start + FUSE_NAME_OFFSET, names_[i].data(), names_[i].size());
        }
        return listing_;
    }

    bool Reply(const fuse_in_header& request, const void* body, std::size_t size)
    {
        std::vector<char> reply(sizeof(fuse_out_header) + size);
        fuse_out_header header{};
        header.len = static_cast<uint32_t>(reply.size());
        // The kernel finds the waiting request by this number.
        header.unique = request.unique;
        std::memcpy(reply.data(), &header, sizeof header);
        if (size > 0) {
            std::memcpy(reply.data() + sizeof header, body, size);
        }
        // A reply must go out in one write; a failed one returns false through Serve and ends the
        // connection as an unanswered question does.
        return ::write(device_, reply.data(), reply.size()) == static_cast<ssize_t>(reply.size());
    }

    int device_;
    const std::vector<std::string>& names_;
    bool answers_for_root_;
    std::vector<char> listing_;
};

// The namespace's own mounts: the scratch folder and the share.
bool MountInNamespace(const SilentShare& share, int device)
{
    // Without the private remount, mounts made here could propagate back to the machine's
    // namespace.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return false;
    }
    if (!share.scratch.empty()) {
        std::error_code error;
        if (::mount("none", share.scratch.c_str(), "tmpfs", 0, "mode=0755") != 0) {
            return false;
        }
        std::filesystem::create_directories(share.point, error);
        if (error) {
            return false;
        }
    }
    // The child inherited the device under the same number. The root mode is octal for a
    // directory.
    const std::string options = "fd=" + std::to_string(device) + ",rootmode=40000,user_id=0,group_id=0";
    return ::mount("server:/share", share.point.c_str(), share.type.c_str(), 0, options.c_str()) == 0;
}

}  // namespace

SilentShareRun RunBesideSilentShare(const SilentShare& share, const std::function<int()>& body)
{
    SilentShareRun run;
    // Opened before the fork, so that the child can mount with it and the parent can serve it.
    int device = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    int done[2];
    if (device < 0 || ::pipe2(done, O_CLOEXEC) != 0) {
        if (device >= 0) {
            ::close(device);
        }
        run.exit_code = kNoSilentShare;
        return run;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(done[0]);
        if (!MountInNamespace(share, device)) {
            ::_exit(kNoSilentShare);
        }
        ::close(device);
        const char mounted = 'm';
        if (::write(done[1], &mounted, 1) != 1) {
            ::_exit(kNoSilentShare);
        }
        const int code = body();
        ::close(done[1]);
        ::_exit(code);
    }
    ::close(done[1]);
    Server server(device, share);
    // The device answers a look only once it is mounted.
    char mounted = 0;
    // If the child could not mount, it exits without writing; the read then gives 0 and the loop
    // is skipped.
    bool serving = child > 0 && ::read(done[0], &mounted, 1) == 1;
    std::vector<char> request(1 << 17);
    while (serving) {
        pollfd looks[2] = {{done[0], POLLIN, 0}, {device, POLLIN, 0}};
        // Once the device is closed, only the pipe is waited on, until body ends.
        if (::poll(looks, device >= 0 ? 2 : 1, -1) < 0) {
            continue;
        }
        // The pipe's closing shows as a hang-up rather than as input, so any event counts.
        if (looks[0].revents != 0) {
            serving = false;  // body has ended
            continue;
        }
        if ((looks[1].revents & POLLIN) == 0) {
            continue;
        }
        const ssize_t got = ::read(device, request.data(), request.size());
        const bool whole = got >= static_cast<ssize_t>(sizeof(fuse_in_header));
        if (!whole || !server.Serve(request.data(), static_cast<std::size_t>(got))) {
            // A failed or short read ends the connection too, but is not recorded as a question.
            run.asked = run.asked || whole;
            ::close(device);  // the connection ends: the waiting call fails
            device = -1;
        }
    }
    if (device >= 0) {
        ::close(device);
    }
    ::close(done[0]);
    int status = 0;
    // A failed fork or a child ended by a signal gives -1.
    run.exit_code = child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace test_files
