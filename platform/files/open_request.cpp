/*
 * Checks an open request and prepares its record, testing the pointers before anything is written
 * through them.
 */
#include "platform/files/open_request.h"

#include <cstdio>

namespace files {

bool AcceptOpenRequest(const char* name, OFSTRUCT* info, UINT style)
{
    if (name == nullptr || info == nullptr) {
        return false;
    }
    info->cBytes = sizeof(OFSTRUCT);
    info->fFixedDisk = 1;
    // Style 0 has no foreign bits and would pass the mask, so it is refused separately.
    if ((style & ~OF_EXIST) != 0 || style == 0) {
        std::fprintf(stderr, "OpenFile: style 0x%X is not built; only OF_EXIST is\n", style);
        info->nErrCode = ERROR_NOT_SUPPORTED;
        return false;
    }
    return true;
}

}  // namespace files
