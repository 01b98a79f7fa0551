#include "platform/media/notice_sink.h"

#include "platform/media/mci.h"

namespace media {

namespace {

class DroppingSink final : public NoticeSink {
public:
    void Post(HWND, WPARAM, LPARAM) override {}
};

}  // namespace

void PostingSink::Post(HWND window, WPARAM code, LPARAM device) {
    const PostFunction post = post_.load(std::memory_order_acquire);
    // A window that is gone refuses the message; nobody is left to tell.
    if (post == nullptr || !post(window, MM_MCINOTIFY, code, device)) return;
}

NoticeSink& DroppingNoticeSink() {
    static DroppingSink sink;
    return sink;
}

}  // namespace media
