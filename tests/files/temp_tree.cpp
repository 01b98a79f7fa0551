/*
 * Builds real files, folders and links below a fresh temporary folder, and controls what else a
 * file test depends on: timestamps, the rights of the process, its current directory and changes
 * made by another process. Setup that fails in the tree or the stamps throws, while cleanup
 * ignores file errors because it runs in destructors. The exception is a failed return to root's
 * rights, which ends the process.
 */
#include "tests/files/temp_tree.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace test_files {

namespace fs = std::filesystem;

TempTree::TempTree()
{
    // mkdtemp writes the chosen name over the X's, so it needs this writable string.
    std::string pattern = (fs::temp_directory_path() / "morvane-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    // Links in the temporary path are resolved so that Path gives the same text as a path derived
    // from the current directory. mkdtemp grants access to the owner alone, hence the wider mode
    // after it.
    root_ = fs::canonical(pattern).string();
    ::chmod(root_.c_str(), 0755);
}

TempTree::~TempTree()
{
    // Give back any permission a test took away, so the tree can go.
    std::error_code ignored;
    // The iterator enters a folder when it is incremented, after the body has restored that
    // folder's mode, so locked folders can be walked too.
    for (auto it = fs::recursive_directory_iterator(root_, fs::directory_options::skip_permission_denied, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        // chmod follows links, so a link is left out lest a folder outside the tree be changed.
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            ::chmod(it->path().c_str(), 0755);
        }
    }
    ::chmod(root_.c_str(), 0755);
    Remove(root_);
}

std::string TempTree::Path(const std::string& relative) const
{
    return root_ + "/" + relative;
}

void TempTree::File(const std::string& relative, const std::string& contents) const
{
    const fs::path path = Path(relative);
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

void TempTree::Directory(const std::string& relative) const
{
    fs::create_directories(Path(relative));
}

void TempTree::Link(const std::string& relative, const std::string& target) const
{
    const fs::path path = Path(relative);
    fs::create_directories(path.parent_path());
    // The target is stored as given; a relative one is resolved from the link's own folder.
    fs::create_symlink(target, path);
}

void TempTree::Age(const std::string& relative) const
{
    struct timespec times[2] {};
    times[0].tv_sec = AgedSeconds();
    times[1] = times[0];
    if (::utimensat(AT_FDCWD, Path(relative).c_str(), times, 0) != 0) {
        throw std::runtime_error("cannot date " + relative);
    }
}

long long AgedSeconds()
{
    // Fixed at the first call, so folders aged at different moments get equal times.
    static const long long aged = static_cast<long long>(std::time(nullptr)) - 3600;
    return aged;
}

void WaitUntilStampsAreOlderThan(const std::string& path, int margin_ms)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        throw std::runtime_error("no such folder " + path);
    }
    const auto nanoseconds = [](const struct timespec& t) { return t.tv_sec * 1'000'000'000LL + t.tv_nsec; };
    const long long newest = std::max(nanoseconds(status.st_mtim), nanoseconds(status.st_ctim));
    for (;;) {
        struct timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        // With a margin of 20 ms and a stamp 5 ms old, 15 ms are left and the pause is 16 ms.
        // Exactly 0 left still waits, since the stamp must be older than the margin.
        const long long left = newest + margin_ms * 1'000'000LL - nanoseconds(now);
        if (left < 0) {
            return;
        }
        const struct timespec pause {0, static_cast<long>(left + 1'000'000)};
        ::nanosleep(&pause, nullptr);
    }
}

bool AsAnotherProgram(const std::string& command)
{
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    pid_t child = 0;
    if (::posix_spawn(&child, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
        return false;
    }
    int status = 0;
    // A signal may interrupt the wait without the child having ended, so that case tries again.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Remove(const std::string& path)
{
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

AsUnprivilegedUser::AsUnprivilegedUser()
{
    if (::geteuid() != 0) {
        active_ = true;
        return;
    }
    constexpr uid_t nobody = 65534;
    constexpr gid_t nogroup = 65534;
    // The group goes first: once the effective user is no longer root, the process may not change
    // it. The destructor goes back in the opposite order for the same reason.
    if (::setegid(nogroup) != 0) {
        return;
    }
    if (::seteuid(nobody) != 0) {
        ::setegid(0);
        return;
    }
    switched_ = true;
    active_ = true;
}

AsUnprivilegedUser::~AsUnprivilegedUser()
{
    if (switched_ && (::seteuid(0) != 0 || ::setegid(0) != 0)) {
        std::abort();  // every later test would run with the wrong rights
    }
}

KeepCurrentDirectory::KeepCurrentDirectory() : saved_(fs::current_path().string()) {}

KeepCurrentDirectory::~KeepCurrentDirectory()
{
    std::error_code ignored;
    fs::current_path(saved_, ignored);
}

}  // namespace test_files
