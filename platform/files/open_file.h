// OpenFile, only as far as its existence test.
//
// Thread: any. Nothing here throws.
//
// OF_EXIST looks for the file exactly where the name points, relative to the
// current directory when it is not absolute; it does not search the program's
// folder, the system folders or the path. Any file that is not a directory
// counts as existing (a directory is not a file that OpenFile could open).
// On success it returns a value other than HFILE_ERROR that is not an open
// handle, and szPathName holds the file's full path when that fits.
//
// Every other style is not built: it writes a line on stderr saying so and
// returns HFILE_ERROR with nErrCode ERROR_NOT_SUPPORTED.
#pragma once

#include "platform/base/types.h"

using HFILE = int;
inline constexpr HFILE HFILE_ERROR = -1;

inline constexpr UINT OF_EXIST = 0x00004000;
inline constexpr int OFS_MAXPATHNAME = 128;

inline constexpr WORD ERROR_FILE_NOT_FOUND = 2;
inline constexpr WORD ERROR_NOT_SUPPORTED = 50;

struct OFSTRUCT {
    unsigned char cBytes = sizeof(OFSTRUCT);
    unsigned char fFixedDisk = 0;
    WORD nErrCode = 0;
    WORD Reserved1 = 0;
    WORD Reserved2 = 0;
    char szPathName[OFS_MAXPATHNAME] = {};
};

HFILE OpenFile(const char* name, OFSTRUCT* info, UINT style);
