/*
 * Keeps the drives in one vector sorted by letter and brings it into line with the mount roots it
 * is handed. A system table goes from Refresh through Place, while a fixed one skips both and
 * keeps its drives. Lookups return pointers into that vector, so a caller refreshes first and
 * looks up afterwards, as _chdrive does.
 */
#include "platform/files/drive_table.h"

#include <algorithm>

#include "platform/files/path.h"

namespace files {

DriveTable::DriveTable(std::vector<Drive> drives, std::optional<SystemMounts> mounts)
    : drives_(std::move(drives)), mounts_(std::move(mounts))
{
    std::sort(drives_.begin(), drives_.end(), [](const Drive& a, const Drive& b) { return a.letter < b.letter; });
}

DriveTable DriveTable::Fixed(std::vector<Drive> drives)
{
    return DriveTable(std::move(drives), std::nullopt);
}

DriveTable DriveTable::System()
{
    // Drive c has to be given here, because Place hands out letters from d on.
    DriveTable table({Drive{'c', "/", "/"}}, SystemMounts());
    table.Refresh();
    return table;
}

void DriveTable::Refresh()
{
    if (mounts_) {
        Place(mounts_->Roots());
    }
}

// Drive c is the root file system and never leaves; every other drive is one
// of the roots of the mount table's drives.
void DriveTable::Place(const std::vector<std::string>& roots)
{
    // Erasing comes before adding, so a letter freed here can go to a new root in the same call.
    std::erase_if(drives_, [&](const Drive& drive) {
        return drive.letter != 'c' &&
               std::find(roots.begin(), roots.end(), drive.root) == roots.end();
    });
    for (const std::string& point : roots) {
        const bool known =
            std::any_of(drives_.begin(), drives_.end(), [&](const Drive& drive) { return drive.root == point; });
        if (known) {
            continue;
        }
        // With c, d and f taken, the new root gets e.
        char letter = 'd';
        while (letter <= 'z' && Find(letter) != nullptr) {
            ++letter;
        }
        // With d to z all in use, the remaining roots get no drive.
        if (letter > 'z') {
            break;
        }
        drives_.push_back(Drive{letter, point, point});
        std::sort(drives_.begin(), drives_.end(), [](const Drive& a, const Drive& b) { return a.letter < b.letter; });
    }
}

Drive* DriveTable::Find(char letter)
{
    const auto found =
        std::find_if(drives_.begin(), drives_.end(), [&](const Drive& drive) { return drive.letter == letter; });
    return found == drives_.end() ? nullptr : &*found;
}

Drive* DriveTable::Holding(const std::string& path)
{
    Drive* best = nullptr;
    for (Drive& drive : drives_) {
        // For /media/usb/a both "/" and "/media/usb" hold the path; the longer root, 10 characters
        // against 1, wins.
        if (IsUnder(drive.root, path) && (best == nullptr || drive.root.size() > best->root.size())) {
            best = &drive;
        }
    }
    return best;
}

bool DriveTable::IsRoot(const std::string& path, const struct stat& info) const
{
    const auto found =
        std::find_if(drives_.begin(), drives_.end(), [&](const Drive& drive) { return drive.root == path; });
    struct stat root_info {};
    // A root that can't be examined counts as no root.
    return found != drives_.end() && ::stat(found->root.c_str(), &root_info) == 0 &&
           root_info.st_dev == info.st_dev && root_info.st_ino == info.st_ino;
}

std::string DriveTable::Letters() const
{
    std::string letters;
    for (const Drive& drive : drives_) {
        letters += drive.letter;
    }
    return letters;
}

}  // namespace files
