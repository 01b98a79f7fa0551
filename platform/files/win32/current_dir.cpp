// The current directory and drive: the run-time library's, per drive as the
// system keeps them.
#include "platform/files/current_dir.h"

#include <cerrno>
#include <string>

#include "platform/files/path_buffer.h"
#include "platform/files/win32/system_files.h"

char* _getcwd(char* buffer, int size) {
    std::string current;
    if (!win32_files::CurrentDirectory(current)) return nullptr;
    return files::CopyPath(current, buffer, size);
}

int _chdir(const char* path) {
    if (path == nullptr) {
        errno = EINVAL;
        return -1;
    }
    return win32_files::ChangeDirectory(path) ? 0 : -1;
}

int _chdrive(int drive) {
    if (drive < 1 || drive > 26) {
        errno = EACCES;
        return -1;
    }
    return win32_files::ChangeDrive(drive) == 0 ? 0 : -1;
}

int _getdrive() { return win32_files::CurrentDrive(); }
