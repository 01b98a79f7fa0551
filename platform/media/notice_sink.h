// Where the devices' MM_MCINOTIFY notices go. The layer posts through the
// current sink only: the window system's post function, handed to the layer
// when it starts, unless a test has put a recorder in its place. Post is
// called from any of the layer's threads and must not block for long.
#pragma once

#include "platform/base/types.h"

#include <atomic>

namespace media {

using PostFunction = BOOL (*)(HWND, UINT, WPARAM, LPARAM);

class NoticeSink {
public:
    virtual ~NoticeSink() = default;
    virtual void Post(HWND window, WPARAM code, LPARAM device) = 0;
};

// Posts MM_MCINOTIFY through the function the layer was started with; until
// then, and for a window that has gone, the notice reaches nobody.
class PostingSink final : public NoticeSink {
public:
    void Start(PostFunction post) { post_.store(post, std::memory_order_release); }
    void Post(HWND window, WPARAM code, LPARAM device) override;

private:
    std::atomic<PostFunction> post_{nullptr};
};

// Drops every notice; in place while the layer shuts down with the process.
NoticeSink& DroppingNoticeSink();

}  // namespace media
