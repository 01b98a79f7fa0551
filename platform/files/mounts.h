// Which mounted file systems are removable media, for the drive table.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace files {

// The mount points of a mount table in the format of /proc/self/mounts that
// lie under /media or /run/media, or at or under /mnt, in the table's order,
// each once, with the table's octal escapes (\040 for a space) decoded.
std::vector<std::string> MediaMountPoints(std::istream& mounts);

// The same for /proc/self/mounts; empty when it cannot be read.
std::vector<std::string> SystemMediaMountPoints();

}  // namespace files
