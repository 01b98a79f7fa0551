// A share whose server stops answering partway through a file: a FUSE file
// system of one file, slow.wav (the bytes of a real file), mounted at a
// folder named on the command line. Reads that reach past a given offset are
// held unanswered, as a hard-mounted network share holds them once its server
// has gone. Runs as a program of its own, beside the test that starts it.
//
// The share is mounted in a mount namespace of the server's own, so that no
// other program (tests that read the system's mounts run alongside) sees it;
// the test reaches it through /proc/PID/root.
//
//   stalling_share_server FOLDER FILE HOLD_FROM
//
// Says on standard output, a line each: "mounted" once the share is there,
// "held" for each read it holds, "closed" when the file is let go (its last
// descriptor closed), "answered" when it answers the reads it held. Reads
// "release" on standard input: held reads are answered and none is held
// after. On the end of its input it unmounts the
// share and ends. Held reads are answered after 60 s whatever happens, so
// that a reader that waits on them is let go in the end.
#include <dirent.h>
#include <fcntl.h>
#include <linux/fuse.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr std::uint64_t kFileNode = 2;
constexpr char kName[] = "slow.wav";
constexpr int kReleaseAfterMs = 60000;

struct Held {
    std::uint64_t unique;
    std::uint64_t offset;
    std::uint32_t size;
};

class Share {
public:
    Share(int device, std::vector<char> bytes, std::uint64_t hold_from)
        : device_(device), bytes_(std::move(bytes)), hold_from_(hold_from) {}

    bool holding() const { return !held_.empty(); }

    void Release() {
        holding_reads_ = false;
        if (held_.empty()) return;
        for (const Held& read : held_) AnswerRead(read.unique, read.offset, read.size);
        held_.clear();
        Say("answered");
    }

    // False once the connection has ended.
    bool Serve() {
        std::vector<char> request(1 << 20);
        const ssize_t got = read(device_, request.data(), request.size());
        if (got < 0) return errno == EINTR || errno == EAGAIN;
        if (got < static_cast<ssize_t>(sizeof(fuse_in_header))) return false;
        fuse_in_header header{};
        std::memcpy(&header, request.data(), sizeof header);
        const char* body = request.data() + sizeof header;
        switch (header.opcode) {
        case FUSE_INIT: {
            fuse_init_out init{};
            init.major = FUSE_KERNEL_VERSION;
            init.minor = FUSE_KERNEL_MINOR_VERSION;
            init.max_write = 65536;
            Reply(header.unique, &init, sizeof init);
            break;
        }
        case FUSE_LOOKUP: {
            if (header.nodeid != FUSE_ROOT_ID || std::strcmp(body, kName) != 0) {
                Reply(header.unique, nullptr, 0, -ENOENT);
                break;
            }
            fuse_entry_out entry{};
            entry.nodeid = kFileNode;
            entry.attr = Attributes(kFileNode);
            Reply(header.unique, &entry, sizeof entry);
            break;
        }
        case FUSE_GETATTR: {
            fuse_attr_out status{};
            status.attr = Attributes(header.nodeid);
            Reply(header.unique, &status, sizeof status);
            break;
        }
        case FUSE_OPEN:
        case FUSE_OPENDIR: {
            fuse_open_out open{};
            // Every read comes here, none from the page cache.
            if (header.opcode == FUSE_OPEN) open.open_flags = FOPEN_DIRECT_IO;
            Reply(header.unique, &open, sizeof open);
            break;
        }
        case FUSE_READDIR: {
            fuse_read_in in{};
            std::memcpy(&in, body, sizeof in);
            std::vector<char> listing;
            if (in.offset == 0) {
                const std::size_t length = FUSE_DIRENT_ALIGN(FUSE_NAME_OFFSET + sizeof kName - 1);
                listing.resize(length, '\0');
                fuse_dirent entry{};
                entry.ino = kFileNode;
                entry.off = 1;
                entry.namelen = sizeof kName - 1;
                entry.type = DT_REG;
                std::memcpy(listing.data(), &entry, FUSE_NAME_OFFSET);
                std::memcpy(listing.data() + FUSE_NAME_OFFSET, kName, sizeof kName - 1);
            }
            Reply(header.unique, listing.data(), listing.size());
            break;
        }
        case FUSE_READ: {
            fuse_read_in in{};
            std::memcpy(&in, body, sizeof in);
            if (holding_reads_ && in.offset + in.size > hold_from_ && in.offset < bytes_.size()) {
                held_.push_back({header.unique, in.offset, in.size});
                Say("held");
                break;
            }
            AnswerRead(header.unique, in.offset, in.size);
            break;
        }
        case FUSE_RELEASE:
            Reply(header.unique, nullptr, 0);
            Say("closed");
            break;
        case FUSE_FLUSH:
        case FUSE_RELEASEDIR:
            Reply(header.unique, nullptr, 0);
            break;
        case FUSE_FORGET:
        case FUSE_BATCH_FORGET:
        case FUSE_INTERRUPT:
            break;  // no answer is due
        default:
            Reply(header.unique, nullptr, 0, -ENOSYS);
            break;
        }
        return true;
    }

private:
    fuse_attr Attributes(std::uint64_t node) const {
        fuse_attr attr{};
        attr.ino = node;
        if (node == kFileNode) {
            attr.mode = S_IFREG | 0644;
            attr.nlink = 1;
            attr.size = bytes_.size();
            attr.blocks = (bytes_.size() + 511) / 512;
        } else {
            attr.mode = S_IFDIR | 0755;
            attr.nlink = 2;
        }
        attr.blksize = 4096;
        return attr;
    }

    void AnswerRead(std::uint64_t unique, std::uint64_t offset, std::uint32_t size) {
        const std::size_t from = std::min<std::size_t>(offset, bytes_.size());
        Reply(unique, bytes_.data() + from, std::min<std::size_t>(size, bytes_.size() - from));
    }

    void Reply(std::uint64_t unique, const void* body, std::size_t size, int error = 0) {
        std::vector<char> reply(sizeof(fuse_out_header) + size);
        fuse_out_header header{};
        header.len = static_cast<std::uint32_t>(reply.size());
        header.error = error;
        header.unique = unique;
        std::memcpy(reply.data(), &header, sizeof header);
        if (size > 0) std::memcpy(reply.data() + sizeof header, body, size);
        if (write(device_, reply.data(), reply.size()) < 0) {
            // The reader has gone (an interrupted request): nothing to do.
        }
    }

    static void Say(const char* line) {
        const std::string text = std::string(line) + "\n";
        if (write(STDOUT_FILENO, text.data(), text.size()) < 0) {
            // The test has gone; the end of input follows.
        }
    }

    int device_;
    std::vector<char> bytes_;
    std::uint64_t hold_from_;
    bool holding_reads_ = true;
    std::vector<Held> held_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    const std::string folder = argv[1];
    std::ifstream source(argv[2], std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
    const std::uint64_t hold_from = std::stoull(argv[3]);
    const int device = open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (device < 0 || bytes.empty()) return 77;
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 77;
    const std::string options = "fd=" + std::to_string(device) + ",rootmode=40000,user_id=0,group_id=0";
    if (mount("share:/music", folder.c_str(), "fuse.stalling", MS_NOSUID | MS_NODEV, options.c_str()) != 0) return 77;
    if (write(STDOUT_FILENO, "mounted\n", 8) != 8) return 3;
    Share share(device, std::move(bytes), hold_from);
    std::string input;
    const auto started_holding = [&share] { return share.holding(); };
    std::chrono::steady_clock::time_point first_hold{};
    for (bool serving = true; serving;) {
        if (started_holding() && first_hold == std::chrono::steady_clock::time_point{}) {
            first_hold = std::chrono::steady_clock::now();
        }
        int timeout = -1;
        if (share.holding()) {
            const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - first_hold);
            timeout = static_cast<int>(std::max<long long>(0, kReleaseAfterMs - waited.count()));
            if (timeout == 0) share.Release();
        }
        pollfd ready[2] = {{STDIN_FILENO, POLLIN, 0}, {device, POLLIN, 0}};
        if (poll(ready, 2, timeout) < 0 && errno != EINTR) break;
        if (ready[1].revents & POLLIN) serving = share.Serve();
        if (ready[0].revents != 0) {
            char chunk[64];
            const ssize_t got = read(STDIN_FILENO, chunk, sizeof chunk);
            if (got <= 0) break;
            input.append(chunk, static_cast<std::size_t>(got));
            if (input.find("release\n") != std::string::npos) {
                input.clear();
                share.Release();
            }
        }
        if (ready[1].revents & (POLLERR | POLLHUP)) serving = false;
    }
    share.Release();
    umount2(folder.c_str(), MNT_DETACH);
    close(device);
    return 0;
}
