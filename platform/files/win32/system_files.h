// The system's file services as the layer's Windows backend calls them: wide
// names inside, the program's UTF-8 bytes at this edge. Neither this header
// nor its callers see the system's headers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace win32_files {

struct Found {
    std::string name;
    std::uint32_t attributes = 0;
};

// The system's directory search: null when nothing matches (or the
// directory cannot be searched), else the search, which has found its first
// name. FindNext is false at the end; FindEnd false for a search not open.
void* FindFirst(std::string_view pattern, Found& found);
bool FindNext(void* search, Found& found);
bool FindEnd(void* search);

// The name's attributes, 0xFFFFFFFF when it does not exist.
std::uint32_t Attributes(std::string_view path);

// The run-time library's current directory and drive; errno tells why a
// call failed.
bool CurrentDirectory(std::string& path);
bool ChangeDirectory(std::string_view path);
int ChangeDrive(int drive);
int CurrentDrive();

// Where a file of that name is found by the system's search for files to
// open: the current directory, the program's folder, the system folders and
// the path. Directories do not count. Empty when there is none.
std::string SearchFile(std::string_view name);

unsigned SetErrorMode(unsigned mode);

}  // namespace win32_files
