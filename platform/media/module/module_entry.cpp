#include "platform/media/module/module_entry.h"

#include "platform/media/media_system.h"

extern "C" __attribute__((visibility("default"))) void morvane_media_start(MediaPostFunction post) {
    media::MediaSystem::Instance().Start(post);
}

extern "C" __attribute__((visibility("default"))) MCIERROR morvane_media_command(MCIDEVICEID device, UINT command,
                                                                                 DWORD_PTR flags, DWORD_PTR block) {
    return media::SendCommand(device, command, flags, block);
}
