// The process's current directory as a path of any length.
#pragma once

#include <string>

namespace files {

// Reads the current directory into path; false with errno set when it
// cannot be read (ENOENT: it has been removed).
bool ReadCurrentDirectory(std::string& path);

}  // namespace files
