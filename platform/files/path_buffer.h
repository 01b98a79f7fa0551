// Handing a path to a caller's buffer by the C library's rule for the
// current directory.
#pragma once

#include <string>

namespace files {

// Copies path and its terminator into buffer. Fails with NULL and errno
// ERANGE when they do not fit size bytes; with a null buffer, returns a copy
// made with malloc, of at least size bytes, which the caller frees (NULL and
// ENOMEM when memory runs out).
char* CopyPath(const std::string& path, char* buffer, int size);

}  // namespace files
