// The directory search and the attributes, on the system's own.
#include "platform/files/find_file.h"

#include <cstring>

#include "platform/files/win32/system_files.h"

namespace {

// A name whose UTF-8 bytes do not fit the record is passed over rather than
// reported cut short, which would name another file or none.
bool Fits(const win32_files::Found& found) { return found.name.size() < sizeof(WIN32_FIND_DATAA{}.cFileName); }

void Report(const win32_files::Found& found, WIN32_FIND_DATAA* data) {
    data->dwFileAttributes = found.attributes;
    std::memcpy(data->cFileName, found.name.c_str(), found.name.size() + 1);
}

// The next match that fits, from the one just found on.
bool Settle(void* search, win32_files::Found& found) {
    while (!Fits(found)) {
        if (!win32_files::FindNext(search, found)) return false;
    }
    return true;
}

}  // namespace

HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data) {
    if (pattern == nullptr || data == nullptr) return INVALID_HANDLE_VALUE;
    win32_files::Found found;
    void* search = win32_files::FindFirst(pattern, found);
    if (search == nullptr) return INVALID_HANDLE_VALUE;
    if (!Settle(search, found)) {
        win32_files::FindEnd(search);
        return INVALID_HANDLE_VALUE;
    }
    Report(found, data);
    return search;
}

BOOL FindNextFileA(HANDLE search, WIN32_FIND_DATAA* data) {
    if (search == nullptr || search == INVALID_HANDLE_VALUE || data == nullptr) return FALSE;
    win32_files::Found found;
    if (!win32_files::FindNext(search, found) || !Settle(search, found)) return FALSE;
    Report(found, data);
    return TRUE;
}

BOOL FindClose(HANDLE search) {
    if (search == nullptr || search == INVALID_HANDLE_VALUE) return FALSE;
    return win32_files::FindEnd(search) ? TRUE : FALSE;
}

DWORD GetFileAttributesA(const char* path) {
    if (path == nullptr) return INVALID_FILE_ATTRIBUTES;
    return win32_files::Attributes(path);
}
