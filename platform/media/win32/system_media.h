// The system's media control interface as the layer's Windows backend calls
// it: names are the program's UTF-8 bytes at this edge, wide inside. Neither
// this header nor its callers see the system's headers. Every call returns
// the system's own result, 0 for success.
#pragma once

#include <cstdint>
#include <string_view>

namespace win32_media {

// An open request; a null text is a field left empty. The device chosen is
// written to device.
std::uint32_t Open(std::uint32_t flags, std::uintptr_t callback, const char* type, const char* element, const char* alias,
                   unsigned& device);
std::uint32_t Set(unsigned device, std::uint32_t flags, std::uintptr_t callback, std::uint32_t time_format,
                  std::uint32_t audio);
std::uint32_t Play(unsigned device, std::uint32_t flags, std::uintptr_t callback, std::uint32_t from, std::uint32_t to);
// A command whose block holds nothing but the callback (stop, close).
std::uint32_t Generic(unsigned device, unsigned command, std::uint32_t flags, std::uintptr_t callback);

}  // namespace win32_media
