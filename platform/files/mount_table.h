// This process's mount table, /proc/self/mountinfo, read whole. The file is
// kept open after a reading, because the kernel marks it when a mount comes,
// goes or changes: a look at that mark tells whether the text read last is
// still the table, without reading and parsing it again.
//
// Thread: one at a time. Nothing here throws.
#pragma once

#include <string>

namespace files {

class MountTable {
public:
    MountTable() = default;
    ~MountTable();
    MountTable(MountTable&& other) noexcept;
    MountTable& operator=(MountTable&& other) noexcept;

    // Whether the table may differ from what Read gave last: true before the
    // first reading and while the table cannot be opened.
    bool Changed();
    // The whole table as it is now; empty when it cannot be read.
    std::string Read();

private:
    void Close();

    int fd_ = -1;
};

}  // namespace files
