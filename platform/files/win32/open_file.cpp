// OpenFile's existence test, with the system's search for files to open.
#include "platform/files/open_file.h"

#include <cstring>
#include <string>

#include "platform/files/open_request.h"
#include "platform/files/win32/system_files.h"

namespace {

// Not a handle, and never HFILE_ERROR.
constexpr HFILE exists_result = 0;

}  // namespace

HFILE OpenFile(const char* name, OFSTRUCT* info, UINT style) {
    if (!files::AcceptOpenRequest(name, info, style)) return HFILE_ERROR;
    const std::string full = win32_files::SearchFile(name);
    info->szPathName[0] = '\0';
    if (full.empty()) {
        info->nErrCode = ERROR_FILE_NOT_FOUND;
        return HFILE_ERROR;
    }
    if (full.size() < sizeof info->szPathName) std::memcpy(info->szPathName, full.c_str(), full.size() + 1);
    info->nErrCode = 0;
    return exists_result;
}
