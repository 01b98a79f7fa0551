/*
 * Answers whether a file exists, without opening it. AcceptOpenRequest must pass first, because
 * the code after it uses name and info unchecked; stat then decides, and RecordPath fills in the
 * path on success.
 */
#include "platform/files/open_file.h"

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "platform/files/open_request.h"
#include "platform/files/path.h"
#include "platform/files/process_directory.h"

namespace {

// The answer of a successful existence test: not a handle, and never
// HFILE_ERROR.
constexpr HFILE exists_result = 0;

void RecordPath(const char* name, OFSTRUCT* info)
{
    std::string full = name;
    if (name[0] != '/') {
        std::string current;
        full = files::ReadCurrentDirectory(current) ? files::Join(current, name) : std::string();
    }
    info->szPathName[0] = '\0';
    // At most 127 bytes fit beside the terminator. A longer path, or an unreadable current
    // directory, leaves szPathName empty but the test still succeeds.
    if (!full.empty() && full.size() < sizeof info->szPathName) {
        std::memcpy(info->szPathName, full.c_str(), full.size() + 1);
    }
}

}  // namespace

HFILE OpenFile(const char* name, OFSTRUCT* info, UINT style)
{
    if (!files::AcceptOpenRequest(name, info, style)) {
        return HFILE_ERROR;
    }
    struct stat file {};
    if (*name == '\0' || ::stat(name, &file) != 0 || S_ISDIR(file.st_mode)) {
        info->nErrCode = ERROR_FILE_NOT_FOUND;
        return HFILE_ERROR;
    }
    info->nErrCode = 0;
    RecordPath(name, info);
    return exists_result;
}
