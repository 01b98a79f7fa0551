// The system's side of the help viewer on Windows: reading the file by its
// wide name, and the small window that shows a topic. Texts are UTF-8 bytes
// at this edge. Neither this header nor its callers see the system's headers.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct HWND__;

namespace win32_help {

// The whole file, if it is a file of at most limit bytes.
bool ReadFile(std::string_view path, std::size_t limit, std::string& bytes);

// Shows the text in the help window of owner, making it when there is none,
// with the title as its caption. False when the window cannot be made.
bool Show(HWND__* owner, std::string_view title, std::string_view text);
// Closes the help window of owner, if it has one.
void Close(HWND__* owner);

}  // namespace win32_help
