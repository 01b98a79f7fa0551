// The process's current directory as a path of any length.
#pragma once

#include <string>

namespace files {

// Reads the current directory into path; false with errno set when it
// cannot be read (ENOENT: it has been removed).
bool ReadCurrentDirectory(std::string& path);

// Makes path the current directory, however long it is: a path the system
// will not take in one call (ENAMETOOLONG) is followed a few components at a
// time. False with errno set, and the current directory unchanged, when it
// cannot be entered.
bool ChangeCurrentDirectory(const std::string& path);

}  // namespace files
