// The process error mode is the system's own: with SEM_FAILCRITICALERRORS a
// drive that is not ready fails the call instead of asking the user.
#include "platform/files/error_mode.h"

#include "platform/files/win32/system_files.h"

namespace {

UINT& Recorded() {
    static UINT mode = 0;
    return mode;
}

}  // namespace

UINT SetErrorMode(UINT mode) {
    Recorded() = mode;
    return win32_files::SetErrorMode(mode);
}

UINT GetErrorMode() { return Recorded(); }
