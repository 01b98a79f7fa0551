// The module's side: its two entry points, and the PostMessageA its notices
// go through, which forwards to the program's own.
#include <atomic>

#include "platform/media/module/module_entry.h"
#include "platform/window/window.h"

namespace {

std::atomic<MediaPostFunction> program_post{nullptr};

}  // namespace

// Inside the module, the layer's notices reach the program through here.
BOOL PostMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    const MediaPostFunction post = program_post.load(std::memory_order_acquire);
    return post != nullptr ? post(window, message, wparam, lparam) : FALSE;
}

extern "C" __attribute__((visibility("default"))) void morvane_media_start(MediaPostFunction post) {
    program_post.store(post, std::memory_order_release);
}

extern "C" __attribute__((visibility("default"))) MCIERROR morvane_media_command(MCIDEVICEID device, UINT command,
                                                                                 DWORD_PTR flags, DWORD_PTR block) {
    return mciSendCommandA(device, command, flags, block);
}
