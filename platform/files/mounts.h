// The drives of a mount table, for the drive table (drive_table.h); the
// rules that pick them are in mount_rules.h, this process's own table is
// read by system_mounts.h.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/mount_rules.h"

namespace files {

// The entries of a mount table in the format of /proc/self/mountinfo, in
// the table's order, with its octal escapes (\040 for a space) decoded.
// Lines that do not have the format are left out.
std::vector<MountEntry> ParseMountInfo(std::string_view table);

// The names of the folders in a folder, for the share folders.
using FolderLister = std::function<std::vector<std::string>(const std::string& folder)>;

// The roots of the drives among mounts, in the table's order, each once; a
// share folder gives the folders that list_folder finds in it, by name.
std::vector<std::string> DriveRoots(const std::vector<MountEntry>& mounts, const MountViewer& viewer,
                                    const FolderLister& list_folder);

}  // namespace files
