// Where the devices' MM_MCINOTIFY notices go. The layer posts through the
// current sink only; the window system's PostMessageA is the sink unless a
// test has put a recorder in its place (testing.h). Post is called from any
// of the layer's threads and must not block for long.
#pragma once

#include "platform/base/types.h"

namespace media {

class NoticeSink {
public:
    virtual ~NoticeSink() = default;
    virtual void Post(HWND window, WPARAM code, LPARAM device) = 0;
};

// Posts MM_MCINOTIFY with PostMessageA.
NoticeSink& WindowNoticeSink();
// Drops every notice; in place while the layer shuts down with the process.
NoticeSink& DroppingNoticeSink();

}  // namespace media
