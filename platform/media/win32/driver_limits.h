// What the system's wave driver is not given: formats that, under Wine,
// bring the whole process down instead of failing the request.
#pragma once

#include <string>

namespace win32_media {

// Whether the file at path is a RIFF wave file whose format chunk names no
// channels (the driver divides by its block size) or a rate above 384 kHz
// (PulseAudio's client library aborts the process on a rate it does not
// take). A file that cannot be read, or is no RIFF wave file, is left to
// the driver.
bool BeyondDriverLimits(const std::wstring& path);

}  // namespace win32_media
