// The edge between the program's byte strings and the system's wide text,
// for the Windows backends. Neither this header nor its callers see the
// system's headers.
//
// Bytes are UTF-8; bytes that are not valid UTF-8 are read as code page 932,
// the code page the program's texts were first written in. Wide text comes
// back as UTF-8, whatever the system's code page.
#pragma once

#include <string>
#include <string_view>

namespace win32 {

std::wstring Wide(std::string_view bytes);
std::string Bytes(std::wstring_view wide);

// Copies text into buffer of capacity bytes, at most capacity - 1 of them
// and a terminator, never splitting a UTF-8 sequence; returns the bytes
// copied. Nothing is written when capacity is 0 or less.
int CopyBytes(const std::string& text, char* buffer, int capacity);

}  // namespace win32
