// The one state of the file services: the drive table with each drive's
// directory, the open searches, the memo that spares GetFileAttributesA a
// lookup, the reading a finished search leaves for the next, and the error
// mode. It lives in one object behind State(), so that
// a test can install a fresh one (drives.h) and nothing leaks between tests.
//
// Thread: the window thread only; nothing here locks.
#pragma once

#include <memory>
#include <unordered_map>

#include "platform/base/types.h"
#include "platform/files/directory_search.h"
#include "platform/files/drive_table.h"
#include "platform/files/snapshot_shelf.h"

namespace files {

struct OpenSearch {
    std::unique_ptr<DirectorySearch> search;
    Match last;  // what it reported last
};

struct FileState {
    explicit FileState(DriveTable table) : drives(std::move(table)) {}

    DriveTable drives;
    std::unordered_map<HANDLE, OpenSearch> searches;
    SnapshotShelf snapshots;
    // The search whose latest report may answer GetFileAttributesA, or null,
    // and its entry (entries of the map stay where they are until erased).
    HANDLE last_reporter = nullptr;
    OpenSearch* last_open = nullptr;
    HANDLE next_handle = reinterpret_cast<HANDLE>(std::uintptr_t{0x1000});
    UINT error_mode = 0;
};

// The state, made with the system's drive table on first use.
FileState& State();

// Replaces the state; each drive's directory is reset to its root, except
// the one holding the current directory, which remembers it.
void InstallState(DriveTable table);

}  // namespace files
