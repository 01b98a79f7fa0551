#include "platform/media/notice_sink.h"

#include "platform/media/mci.h"
#include "platform/window/window.h"

namespace media {

namespace {

class PostingSink final : public NoticeSink {
public:
    void Post(HWND window, WPARAM code, LPARAM device) override {
        // A window that is gone refuses the message; nobody is left to tell.
        if (!PostMessageA(window, MM_MCINOTIFY, code, device)) return;
    }
};

class DroppingSink final : public NoticeSink {
public:
    void Post(HWND, WPARAM, LPARAM) override {}
};

}  // namespace

NoticeSink& WindowNoticeSink() {
    static PostingSink sink;
    return sink;
}

NoticeSink& DroppingNoticeSink() {
    static DroppingSink sink;
    return sink;
}

}  // namespace media
