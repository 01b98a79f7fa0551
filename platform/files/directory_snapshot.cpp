/*
 * Packs a directory's entries into one string and hands them back through a cursor. Read copies
 * the identity and times out of the caller's status, then appends the entries; Matches later
 * compares a fresh status with those. A cursor is only a view into the string, so the snapshot
 * must outlive it and the names it yields.
 */
#include "platform/files/directory_snapshot.h"

#include <dirent.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace files {
namespace {

constexpr long long same_stamp_margin_ns = DirectorySnapshot::same_stamp_margin_ms * 1'000'000LL;

long long Nanoseconds(const struct timespec& time)
{
    return static_cast<long long>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

bool Same(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

std::shared_ptr<const DirectorySnapshot> DirectorySnapshot::Read(int directory_fd, const struct stat& status)
{
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    auto snapshot = std::make_shared<DirectorySnapshot>();
    snapshot->device_ = status.st_dev;
    snapshot->inode_ = status.st_ino;
    snapshot->modified_ = status.st_mtim;
    snapshot->changed_ = status.st_ctim;
    const long long newest = std::max(Nanoseconds(status.st_mtim), Nanoseconds(status.st_ctim));
    // With the 100 ms margin, a directory stamped 40 ms before now is not reusable, while one
    // stamped 250 ms before is.
    snapshot->reusable_ = newest + same_stamp_margin_ns < Nanoseconds(now);
    snapshot->read_at_ = std::chrono::steady_clock::now();

    // An O_PATH descriptor cannot be listed, so "." is opened again for reading. closedir closes
    // this new descriptor and leaves the caller's open.
    const int readable = ::openat(directory_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (readable < 0) {
        return nullptr;
    }
    DIR* entries = ::fdopendir(readable);
    if (entries == nullptr) {
        ::close(readable);
        return nullptr;
    }
    while (const dirent* entry = ::readdir(entries)) {
        snapshot->names_ += static_cast<char>(entry->d_type);
        snapshot->names_.append(entry->d_name);
        snapshot->names_ += '\0';
    }
    ::closedir(entries);
    return snapshot;
}

bool DirectorySnapshot::Matches(const struct stat& status) const
{
    return status.st_dev == device_ && status.st_ino == inode_ && Same(status.st_mtim, modified_) &&
           Same(status.st_ctim, changed_);
}

DirectorySnapshot::Cursor DirectorySnapshot::Begin() const
{
    Cursor cursor;
    cursor.rest_ = names_;
    return cursor;
}

bool DirectorySnapshot::Cursor::Next(std::string_view& name, unsigned char& type)
{
    if (rest_.empty()) {
        return false;
    }
    type = static_cast<unsigned char>(rest_.front());
    // The search starts at 1 because the type byte may itself be zero (DT_UNKNOWN). For type,
    // "ab", zero, end is 3: the name is the 2 bytes from 1, and 4 bytes are dropped.
    const std::size_t end = rest_.find('\0', 1);
    name = rest_.substr(1, end - 1);
    rest_.remove_prefix(end + 1);
    return true;
}

}  // namespace files
