/*
 * Holds at most one directory snapshot between searches.
 */
#include "platform/files/snapshot_shelf.h"

#include <chrono>

namespace files {

void SnapshotShelf::Keep(std::shared_ptr<const DirectorySnapshot> snapshot)
{
    kept_ = snapshot != nullptr && snapshot->reusable() ? std::move(snapshot) : nullptr;
}

std::shared_ptr<const DirectorySnapshot> SnapshotShelf::Take(const struct stat& status)
{
    // The shelf is emptied before any test, so a snapshot that turns out stale or too old is gone
    // as well.
    std::shared_ptr<const DirectorySnapshot> kept = std::move(kept_);
    kept_.reset();
    if (kept == nullptr || !kept->Matches(status)) {
        return nullptr;
    }
    const auto age = std::chrono::steady_clock::now() - kept->read_at();
    return age <= std::chrono::milliseconds(snapshot_life_ms) ? kept : nullptr;
}

}  // namespace files
