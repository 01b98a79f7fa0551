#include "platform/files/drives.h"

#include <stdlib.h>

#include "platform/files/file_state.h"

std::string DriveLetters()
{
    files::FileState& state = files::State();
    state.drives.Refresh();
    return state.drives.Letters();
}

namespace files {
namespace {

// Roots are kept as the system spells the directory (symbolic links
// resolved), because the current directory is compared with them by prefix.
std::string CanonicalRoot(const std::string& root)
{
    if (char* resolved = ::realpath(root.c_str(), nullptr)) {
        std::string canonical(resolved);
        ::free(resolved);
        return canonical;
    }
    std::string trimmed = root;
    while (trimmed.size() > 1 && trimmed.back() == '/') {
        trimmed.pop_back();
    }
    return trimmed;
}

}  // namespace

void InstallDriveTable(std::vector<DriveRoot> drives)
{
    std::vector<Drive> table;
    for (const DriveRoot& drive : drives) {
        const std::string root = CanonicalRoot(drive.root);
        table.push_back(Drive{drive.letter, root, root});
    }
    InstallState(DriveTable::Fixed(std::move(table)));
}

void InstallSystemDriveTable()
{
    InstallState(DriveTable::System());
}

}  // namespace files
