// Where a finished directory search leaves what it read, for the next one.
//
// How long a snapshot lives: from the reading until the next search is
// started, and never longer than snapshot_life_ms. That next search takes it
// from the shelf whatever its pattern; it uses it instead of reading the
// directory again only when it searches the same directory (same device and
// inode) and the directory's modification and change times are those the
// reading saw. A snapshot serves one search: the search served by it leaves
// nothing on the shelf. A change of directory or drive (_chdir, _chdrive)
// empties the shelf, and so does installing a new file state.
//
// What it cannot see: a change stamps the directory with the file system's
// clock, which has ticks of some milliseconds, so a directory changed within
// a tick before the reading could be changed again unseen. A reading of a
// directory changed less than a tenth of a second before it is not shelved.
//
// Thread: the window thread only, with the rest of the file services.
#pragma once

#include <sys/stat.h>

#include <memory>

#include "platform/files/directory_snapshot.h"

namespace files {

class SnapshotShelf {
public:
    static constexpr int snapshot_life_ms = 1000;

    // Leaves snapshot for the next search (replacing what was there), if it
    // may serve one.
    void Keep(std::shared_ptr<const DirectorySnapshot> snapshot);
    // Empties the shelf; returns what was there if it may serve a search of
    // the directory whose fstat is status, else null.
    std::shared_ptr<const DirectorySnapshot> Take(const struct stat& status);
    void Drop() { kept_.reset(); }

private:
    std::shared_ptr<const DirectorySnapshot> kept_;
};

}  // namespace files
