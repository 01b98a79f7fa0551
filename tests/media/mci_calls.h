// The requests a caller of the media layer makes, as the play device makes them.
#pragma once

#include "platform/media/mci.h"
#include "platform/media/testing.h"

#include <filesystem>
#include <vector>

namespace media_test {

// Stands for a window when notices are recorded rather than posted.
inline HWND FakeWindow() { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x5150)); }

// MCI_OPEN with MCI_OPEN_ELEMENT | MCI_WAIT; the device id, or 0 with *error set.
MCIDEVICEID Open(const std::filesystem::path& name, MCIERROR* error = nullptr);
MCIERROR SetSamples(MCIDEVICEID device);
MCIERROR PlayNotify(MCIDEVICEID device, HWND window = FakeWindow());
MCIERROR Stop(MCIDEVICEID device);
MCIERROR Close(MCIDEVICEID device);

// Plays the files one after another as the play queue does: open, time
// format, play with a notice; at each notice stop and close, then the next.
// True when every file's notice came. The first form is for SDL's output,
// which keeps its own time; the second pulls the output until each notice.
bool PlayQueue(const std::vector<std::filesystem::path>& files, const media_testing::NoticeRecorder& notices);
bool PlayQueue(const std::vector<std::filesystem::path>& files, const media_testing::NoticeRecorder& notices,
               media_testing::PulledOutput& output);

}  // namespace media_test
