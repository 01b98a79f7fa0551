// The attribute bits the file services report for a name.
#pragma once

#include <dirent.h>

#include <string_view>

#include "platform/base/types.h"

namespace files {

// The attributes of name inside the directory open as directory_fd, from
// the directory entry's type where that is enough (a directory or a plain
// file); symbolic links and entries of unknown type are looked up, following
// the link. INVALID_FILE_ATTRIBUTES when the name no longer exists.
DWORD EntryAttributes(int directory_fd, const char* name, unsigned char entry_type);

// The attributes of name inside the directory open as directory_fd (which
// may be AT_FDCWD), looked up afresh.
DWORD NameAttributes(int directory_fd, const char* name);

// The attributes of path, looked up afresh.
DWORD PathAttributes(const char* path);

}  // namespace files
