// Reading a help file through the system, by its wide name.
#include <string>

#include "platform/help/help_file.h"
#include "platform/help/win32/system_help.h"

HelpFileOrFault ReadHelpFile(const char* path) {
    if (path == nullptr || *path == '\0') return HelpFault::io;
    std::string bytes;
    if (!win32_help::ReadFile(path, max_help_file_bytes, bytes)) return HelpFault::io;
    return ParseHelpFile(bytes);
}
