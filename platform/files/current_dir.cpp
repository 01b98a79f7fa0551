#include "platform/files/current_dir.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/files/file_state.h"
#include "platform/files/path_buffer.h"
#include "platform/files/process_directory.h"

namespace {

// Whatever the current directory is, its drive remembers it, so that a drive
// left by any means keeps the directory it was left in.
void RememberCurrentDirectory(files::FileState& state, const std::string& current)
{
    if (files::Drive* drive = state.drives.Holding(current)) {
        drive->directory = current;
    }
}

bool MoveTo(files::FileState& state, const std::string& path)
{
    if (!files::ChangeCurrentDirectory(path)) {
        return false;
    }
    state.last_reporter = nullptr;
    state.last_open = nullptr;
    state.snapshots.Drop();
    return true;
}

}  // namespace

char* _getcwd(char* buffer, int size)
{
    files::FileState& state = files::State();
    std::string current;
    if (!files::ReadCurrentDirectory(current)) {
        return nullptr;
    }
    RememberCurrentDirectory(state, current);
    return files::CopyPath(current, buffer, size);
}

int _chdir(const char* path)
{
    if (path == nullptr) {
        errno = EINVAL;
        return -1;
    }
    files::FileState& state = files::State();
    if (!MoveTo(state, path)) {
        return -1;
    }
    std::string current;
    if (files::ReadCurrentDirectory(current)) {
        RememberCurrentDirectory(state, current);
    }
    return 0;
}

int _chdrive(int drive)
{
    files::FileState& state = files::State();
    state.drives.Refresh();
    files::Drive* target = drive >= 1 && drive <= 26 ? state.drives.Find(static_cast<char>('a' + drive - 1)) : nullptr;
    if (target == nullptr) {
        errno = EACCES;
        return -1;
    }
    std::string current;
    if (files::ReadCurrentDirectory(current)) {
        RememberCurrentDirectory(state, current);
    }
    if (MoveTo(state, target->directory)) {
        return 0;
    }
    // The drive's own directory has gone (removed, or its medium changed):
    // start again at the drive's root, as a fresh drive would.
    if (MoveTo(state, target->root)) {
        target->directory = target->root;
        return 0;
    }
    errno = EACCES;
    return -1;
}

int _getdrive()
{
    files::FileState& state = files::State();
    std::string current;
    if (!files::ReadCurrentDirectory(current)) {
        return 0;
    }
    const files::Drive* drive = state.drives.Holding(current);
    return drive == nullptr ? 0 : drive->letter - 'a' + 1;
}
