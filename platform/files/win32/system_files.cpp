#include "platform/files/win32/system_files.h"

#include <windows.h>

#include <direct.h>

#include <cerrno>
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

namespace {

// The system's current directory, however long. The run-time library's
// _wgetcwd reads it into a buffer of MAX_PATH characters and, for a longer
// path (which the system lets a change of directory reach), hands back that
// buffer unwritten: what the Directory label then showed was stack garbage.
bool SystemCurrentDirectory(std::wstring& path) {
    std::wstring current(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(current.size()), current.data());
        if (length == 0) return false;
        if (length < current.size()) {
            current.resize(length);
            path = std::move(current);
            return true;
        }
        current.resize(length);
    }
}

}  // namespace

bool CurrentDirectory(std::string& path) {
    std::wstring current;
    if (!SystemCurrentDirectory(current)) return false;
    path = win32::Bytes(current);
    return true;
}

namespace {

// Each drive's current directory lives in the environment variable "=X:",
// which the system's full-path lookup of "X:" reads (and so _chdrive). The
// run-time library's change of directory records it; not every one does,
// so the change records it itself.
void RememberDriveDirectory() {
    std::wstring current;
    if (!SystemCurrentDirectory(current) || current.size() < 2) return;
    if (std::iswalpha(current[0]) && current[1] == L':') {
        const wchar_t name[] = {L'=', static_cast<wchar_t>(std::towupper(current[0])), L':', L'\0'};
        SetEnvironmentVariableW(name, current.c_str());
    }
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
