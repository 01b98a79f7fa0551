/*
 * Owns the single FileState, made on first use. InstallState destroys the old object, open
 * searches included, so no reference from an earlier State call may be used after it.
 */
#include "platform/files/file_state.h"

#include <string>

#include "platform/files/process_directory.h"

namespace files {
namespace {

std::unique_ptr<FileState>& Slot()
{
    static std::unique_ptr<FileState> state;
    return state;
}

}  // namespace

FileState& State()
{
    if (!Slot()) {
        InstallState(DriveTable::System());
    }
    return *Slot();
}

void InstallState(DriveTable table)
{
    Slot() = std::make_unique<FileState>(std::move(table));
    std::string current;
    if (!ReadCurrentDirectory(current)) {
        return;
    }
    if (Drive* drive = Slot()->drives.Holding(current)) {
        drive->directory = current;
    }
}

}  // namespace files
