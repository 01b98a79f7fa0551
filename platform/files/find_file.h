// Directory search and file attributes.
//
// Thread: the window thread only (the file services keep their state in one
// object, see file_state.h). Nothing here throws; nothing blocks beyond the
// file system calls themselves.
//
// Patterns: the last path component may hold the wildcards "*" (any run of
// characters) and "?" (one character); every other byte, "[" included, stands
// for itself. Names are compared ignoring the case of ASCII letters, so
// "*.wav" finds a.WAV and b.wav; other characters must match exactly. Hidden
// (dot) files are found like any other. A name spelled exactly as the
// pattern, when the file system holds one, is reported first, and then every
// other name that matches: a pattern without wildcards finds its exact name
// first and then the spellings that differ only in case, and a file whose
// name holds "*" or "?" is still found as itself first.
//
// "." and "..": every search whose pattern matches them reports them before
// the other names, even when the directory cannot be read, so that a listing
// always offers the way back up. At the root of a drive (drives.h) no ".."
// is reported, nor in a directory that is its own parent (the root of a file
// system detached while in use).
//
// Names are bytes and come back exactly as the file system holds them.
// Failures: FindFirstFileA returns INVALID_HANDLE_VALUE when nothing matches
// or the directory does not exist; FindNextFileA returns FALSE at the end;
// GetFileAttributesA returns INVALID_FILE_ATTRIBUTES for a name that does not
// exist. The reason is not reported.
//
// Attributes: FILE_ATTRIBUTE_DIRECTORY for a directory (a symbolic link to a
// directory counts as one), FILE_ATTRIBUTE_HIDDEN for a name beginning with
// ".", FILE_ATTRIBUTE_NORMAL for a file with neither. No other bit is set.
//
// Cost: a search takes each entry's type from the directory entry itself and
// asks the file system only for symbolic links and entries of unknown type.
// GetFileAttributesA, asked for the name the latest FindFirstFileA or
// FindNextFileA call of a search still open has just reported, relative to
// the current directory, answers from that search's reading without asking
// the file system again: the answer is what a lookup at the moment the search
// reported the name gave. Any other call of GetFileAttributesA, and any call
// after FindClose, _chdir or _chdrive, looks the name up afresh.
//
// One reading for two searches: a search reads its directory once, in full,
// when it first needs the directory's entries. When it ends (FindClose, or a
// FindFirstFileA that found nothing), its reading may serve the next search
// started, if that one searches the same directory and the directory has
// not changed since; snapshot_shelf.h says how long a reading lives and what
// ends it. A listing that searches "*.wav" and then "*" thus reads the
// directory once, and the next listing reads it afresh. A search served by a
// reading reports the names and types it holds (a symbolic link is still
// looked up when it is reported): what the directory held when its times
// last changed.
#pragma once

#include "platform/base/types.h"

inline constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x00000002;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes = 0;
    char cFileName[MAX_PATH] = {};
};

// Starts a search and reports its first match in data.
HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data);
// Reports the next match in data; FALSE when there is none (data unchanged).
BOOL FindNextFileA(HANDLE search, WIN32_FIND_DATAA* data);
// Ends a search; FALSE for a handle that is not an open search.
BOOL FindClose(HANDLE search);

DWORD GetFileAttributesA(const char* path);
