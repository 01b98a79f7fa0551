// The media layer linked in whole, for tests and tools: its mciSendCommandA
// starts the layer with the window system's PostMessageA on the first
// request, as the program's loader starts the module, and passes each
// request through the tests' gate (testing/request_gate.h).
#include "platform/media/module/module_entry.h"
#include "platform/media/testing/request_gate.h"
#include "platform/window/window.h"

MCIERROR mciSendCommandA(MCIDEVICEID device, UINT command, DWORD_PTR flags, DWORD_PTR block) {
    [[maybe_unused]] static const bool started = [] {
        morvane_media_start(&PostMessageA);
        return true;
    }();
    return media_testing::PassRequest(device, command, flags, block, &morvane_media_command);
}
