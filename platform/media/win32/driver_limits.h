// What the system's wave driver is not given: formats that, under Wine,
// bring the whole process down instead of failing the request.
#pragma once

#include <string>

namespace win32_media {

// Whether the file at path is a RIFF wave file whose format chunk names no
// channels, no rate or no block size, or a rate above 384 kHz. The driver
// divides by the block size of the first two and of a compressed format's
// own (ADPCM, A-law, mu-law); PulseAudio's client library aborts the process
// on a rate it does not take. These are also the formats the program's own
// wave reader calls malformed. A file that cannot be read, or is no RIFF
// wave file, is left to the driver.
bool BeyondDriverLimits(const std::wstring& path);

}  // namespace win32_media
