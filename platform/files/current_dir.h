// The current directory and the current drive, as the C library of the
// platform offers them.
//
// The current directory is the process's own, so that every name relative to
// it (a wave file opened by the media services, say) means the same file
// everywhere. Each drive of the drive table (drives.h) remembers its own
// directory: a change of directory into another drive's tree makes that drive
// current and records the new directory as its own, while the drive left
// keeps the directory it had.
//
// Thread: the window thread only. Nothing here throws. Failures come back as
// the C library reports them: -1 (or NULL) with errno set.
#pragma once

// Copies the current directory's full path into buffer. Fails with NULL and
// errno ERANGE when the path and its terminator do not fit size bytes, and
// with the system's errno when the directory cannot be read (ENOENT: it has
// been removed). With a null buffer, returns a copy made with malloc, of at
// least size bytes, which the caller frees.
char* _getcwd(char* buffer, int size);

// Makes path (absolute or relative) the current directory; 0, or -1 with
// errno and nothing changed.
int _chdir(const char* path);

// Makes the directory that drive (1 = a, 2 = b, ...) remembers the current
// directory, or the drive's root if that directory has gone. Returns 0, or
// -1 with errno EACCES and nothing changed for a drive that is not in the
// table or whose root cannot be entered.
int _chdrive(int drive);

// The number of the drive holding the current directory (1 = a), or 0 when
// no drive of the table holds it or it cannot be read.
int _getdrive();
