// One reading of a directory: every name it held and each name's entry
// type, read in one pass, and what the directory's status said just before.
// The directory search reads a directory once into a snapshot, and the
// snapshot shelf (snapshot_shelf.h) lets the next search of the same
// directory use it instead of reading again.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace files {

class DirectorySnapshot {
public:
    // A change stamps the directory with the file system's clock, which may
    // run a tick behind the system's: a directory stamped less than this
    // before the reading may be changed again under the same stamp, and its
    // reading is not reusable.
    static constexpr int same_stamp_margin_ms = 100;

    // Reads the directory open as directory_fd (which may be an O_PATH
    // descriptor); status is its fstat. Null when it cannot be read.
    static std::shared_ptr<const DirectorySnapshot> Read(int directory_fd, const struct stat& status);

    // Whether status, taken now, shows the same directory unchanged since
    // the reading, and whether the reading may be trusted to show a later
    // change by a new modification time (see snapshot_shelf.h).
    bool Matches(const struct stat& status) const;
    bool reusable() const { return reusable_; }
    std::chrono::steady_clock::time_point read_at() const { return read_at_; }

    // Walks the names in the order read: Next gives false at the end.
    class Cursor {
    public:
        bool Next(std::string_view& name, unsigned char& type);

    private:
        friend class DirectorySnapshot;
        std::string_view rest_;
    };
    Cursor Begin() const;

private:
    dev_t device_ = 0;
    ino_t inode_ = 0;
    struct timespec modified_ {};
    struct timespec changed_ {};
    bool reusable_ = false;
    std::chrono::steady_clock::time_point read_at_;
    // Each name as its type byte, its bytes and a terminating zero, end to end.
    std::string names_;
};

}  // namespace files
