// A window of the test's own that records the MM_MCINOTIFY notices it is
// sent, for tests of the media layer that need no main window.
#pragma once

#include <vector>

#include "platform/base/types.h"

namespace probe {

struct Notice {
    HWND window = nullptr;
    WPARAM code = 0;
    bool operator==(const Notice&) const = default;
};

// A hidden window whose procedure records every notice it gets.
HWND MakeNoticeWindow();
// The notices every such window has got, in the order they came.
std::vector<Notice>& Notices();
// Their codes alone.
std::vector<WPARAM> NoticeCodes();

}  // namespace probe
