// The drive roots of this process's mount table for its user (mounts.h),
// for the drive table. The table is read and parsed again only when the
// kernel marks it changed (mount_table.h); the folders of a share folder
// come and go while the table stays, so they are listed again each time.
//
// Thread: one at a time. Nothing here throws.
#pragma once

#include <string>
#include <vector>

#include "platform/files/mount_rules.h"
#include "platform/files/mount_table.h"

namespace files {

class SystemMounts {
public:
    // The roots of the drives now, in the table's order, each once; empty
    // when the table cannot be read.
    const std::vector<std::string>& Roots();

private:
    MountTable table_;
    std::vector<MountEntry> entries_;
    MountViewer viewer_;
    std::vector<std::string> roots_;
    bool lists_folders_ = false;  // some of roots_ came from a share folder
};

}  // namespace files
