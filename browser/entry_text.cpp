#include "browser/entry_text.h"

namespace entry_text {

std::string FileEntry(std::string_view name)
{
    std::string text(" ");
    text += name;
    return text;
}

std::string DirectoryEntry(std::string_view name)
{
    std::string text("[");
    text += name;
    text += ']';
    return text;
}

bool IsFileEntry(std::string_view text)
{
    return !text.empty() && text.front() == ' ';
}

bool IsDriveEntry(std::string_view text)
{
    return text.size() == 5 && text.substr(0, 2) == "[-" && text[2] >= 'a' && text[2] <= 'z' &&
           text.substr(3) == "-]";
}

bool IsDirectoryEntry(std::string_view text)
{
    return text.size() >= 2 && text.front() == '[' && text.back() == ']' && !IsDriveEntry(text);
}

std::string_view FileName(std::string_view file_entry)
{
    return file_entry.substr(1);
}

std::string_view DirectoryName(std::string_view directory_entry)
{
    return directory_entry.substr(1, directory_entry.size() - 2);
}

int DriveNumber(std::string_view drive_entry)
{
    return drive_entry[2] - 0x60;
}

}  // namespace entry_text
