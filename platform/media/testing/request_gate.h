// The way in of the linked-in mciSendCommandA (linked/linked_media.cpp): a
// request a test made to fail stops here, and every request is recorded
// while a RequestRecorder lives (testing.h).
#pragma once

#include "platform/media/module/module_entry.h"

namespace media_testing {

MCIERROR PassRequest(MCIDEVICEID device, UINT command, DWORD_PTR flags, DWORD_PTR block, MediaCommandFunction send);

}  // namespace media_testing
