// The drive table: drive letters for the places a user browses.
//
// Drive c is the root file system "/"; d, e, ... are the mounts a desktop
// shows its user: removable media, network shares, disks below /mnt
// (read from /proc/self/mountinfo; mount_rules.h gives the rules). A drive keeps
// its letter for as long as it stays mounted; a drive that is unmounted
// leaves the table, and new media take the lowest free letter, in the order
// the system mounted them. The system's table is looked at again whenever
// the letters are asked for and on every change of drive (current_dir.h),
// and read again when the kernel has marked it changed since the last
// reading (mount_table.h).
//
// Each drive remembers its own current directory. The drive of a directory
// is the one whose root is the longest prefix of its path by whole path
// components (/media/usb is not a prefix of /media/usb2).
//
// Thread: the window thread only. Nothing here throws.
#pragma once

#include <string>
#include <vector>

// The lower-case letters of the drives in the table, in order, e.g. "cde".
std::string DriveLetters();

namespace files {

struct DriveRoot {
    char letter = 0;   // 'a' to 'z'
    std::string root;  // an absolute path
};

// Replaces the whole state of the file services (drive table, each drive's
// directory, open searches, error mode) by a fresh one whose drive table is
// exactly drives, never read from the system. Each drive's directory starts
// at its root, except that the drive holding the current directory remembers
// that directory. For tests, which point the drives at folders of their own;
// a drive whose root does not exist (or no longer does) is one that has gone.
void InstallDriveTable(std::vector<DriveRoot> drives);

// The same with the system's drive table, as the program starts with.
void InstallSystemDriveTable();

}  // namespace files
