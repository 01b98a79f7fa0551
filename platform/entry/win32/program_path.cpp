// The program file's path from the system, as UTF-8 bytes.
#include "platform/entry/program_path.h"

#include <windows.h>

#include "platform/base/win32/wide_text.h"

std::string ProgramPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) return win32::Bytes(std::wstring_view(path.data(), length));
        path.resize(path.size() * 2);
    }
}
