/*
 * Wraps the system's wide-character file calls for callers that use byte strings: names are
 * widened on the way in and results turned back into bytes on the way out. A search handle travels
 * as a plain void pointer from FindFirst through FindNext to FindEnd, which must close it.
 */
#include "platform/files/win32/system_files.h"

#include <windows.h>

#include <direct.h>

#include <cerrno>
#include <cstdlib>
#include <cwctype>
#include <vector>

#include "platform/base/win32/wide_text.h"

namespace win32_files {

namespace {

void Report(const WIN32_FIND_DATAW& data, Found& found) {
    found.name = win32::Bytes(data.cFileName);
    found.attributes = data.dwFileAttributes;
}

}  // namespace

void* FindFirst(std::string_view pattern, Found& found) {
    WIN32_FIND_DATAW data{};
    HANDLE search = FindFirstFileW(win32::Wide(pattern).c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return nullptr;
    Report(data, found);
    return search;
}

bool FindNext(void* search, Found& found) {
    WIN32_FIND_DATAW data{};
    if (!FindNextFileW(search, &data)) return false;
    Report(data, found);
    return true;
}

bool FindEnd(void* search) { return FindClose(search) != 0; }

std::uint32_t Attributes(std::string_view path) { return GetFileAttributesW(win32::Wide(path).c_str()); }

bool CurrentDirectory(std::string& path) {
    // Given no buffer, the run-time library allocates one as long as the path needs, so it has to
    // be freed here.
    wchar_t* current = _wgetcwd(nullptr, 0);
    if (current == nullptr) return false;
    path = win32::Bytes(current);
    std::free(current);
    return true;
}

namespace {

// Each drive's current directory lives in the environment variable "=X:",
// which the system's full-path lookup of "X:" reads (and so _chdrive). The
// run-time library's change of directory records it; not every one does,
// so the change records it itself.
void RememberDriveDirectory() {
    wchar_t* current = _wgetcwd(nullptr, 0);
    if (current == nullptr) return;
    // A network path such as "\\server\share" has no drive letter, and nothing is recorded for it.
    // For "c:\work" the variable is "=C:".
    if (std::iswalpha(current[0]) && current[1] == L':') {
        const wchar_t name[] = {L'=', static_cast<wchar_t>(std::towupper(current[0])), L':', L'\0'};
        SetEnvironmentVariableW(name, current);
    }
    std::free(current);
}

}  // namespace

bool ChangeDirectory(std::string_view path) {
    if (path.empty()) {
        errno = ENOENT;
        return false;
    }
    // The record is made only after the change succeeds, because it reads the new current
    // directory back.
    if (_wchdir(win32::Wide(path).c_str()) != 0) return false;
    RememberDriveDirectory();
    return true;
}

int ChangeDrive(int drive) { return _chdrive(drive); }

int CurrentDrive() { return _getdrive(); }

std::string SearchFile(std::string_view name) {
    const std::wstring wide = win32::Wide(name);
    if (wide.empty()) return {};
    std::vector<wchar_t> full(MAX_PATH);
    for (;;) {
        // On success the length leaves out the terminator; when the buffer is too small it is the
        // size needed, terminator included. A path of 300 characters returns 301 for the first
        // 260, then 300 on the second pass, which is below 301 and ends the loop.
        const DWORD length = SearchPathW(nullptr, wide.c_str(), nullptr, static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) return {};
        if (length < full.size()) {
            const DWORD attributes = GetFileAttributesW(full.data());
            // The search can also turn up a directory, which must not count as a file.
            if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return {};
            return win32::Bytes(std::wstring_view(full.data(), length));
        }
        full.resize(length);
    }
}

// Without the leading "::" this function would call itself.
unsigned SetErrorMode(unsigned mode) { return ::SetErrorMode(mode); }

}  // namespace win32_files
