// The layer's media requests on the system's media control interface: the
// request blocks are read here and rebuilt there, with their names wide. The
// driver's notices go straight to the window in dwCallback as MM_MCINOTIFY.
#include "platform/media/mci.h"

#include "platform/media/win32/system_media.h"

MCIERROR mciSendCommandA(MCIDEVICEID device, UINT command, DWORD_PTR flags, DWORD_PTR block) {
    const auto request_flags = static_cast<std::uint32_t>(flags);
    switch (command) {
    case MCI_OPEN: {
        auto* open = reinterpret_cast<MCI_OPEN_PARMS*>(block);
        if (open == nullptr) return MCIERR_NULL_PARAMETER_BLOCK;
        unsigned chosen = 0;
        const MCIERROR result =
            win32_media::Open(request_flags, open->dwCallback, open->lpstrDeviceType,
                              (flags & MCI_OPEN_ELEMENT) != 0 ? open->lpstrElementName : nullptr,
                              (flags & MCI_OPEN_ALIAS) != 0 ? open->lpstrAlias : nullptr, chosen);
        if (result == 0) open->wDeviceID = chosen;
        return result;
    }
    case MCI_SET: {
        auto* set = reinterpret_cast<MCI_SET_PARMS*>(block);
        if (set == nullptr) return MCIERR_NULL_PARAMETER_BLOCK;
        return win32_media::Set(device, request_flags, set->dwCallback, set->dwTimeFormat, set->dwAudio);
    }
    case MCI_PLAY: {
        auto* play = reinterpret_cast<MCI_PLAY_PARMS*>(block);
        if (play == nullptr) return MCIERR_NULL_PARAMETER_BLOCK;
        return win32_media::Play(device, request_flags, play->dwCallback, play->dwFrom, play->dwTo);
    }
    case MCI_STOP:
    case MCI_CLOSE: {
        auto* generic = reinterpret_cast<MCI_GENERIC_PARMS*>(block);
        return win32_media::Generic(device, command, request_flags, generic != nullptr ? generic->dwCallback : 0);
    }
    default: return MCIERR_UNRECOGNIZED_COMMAND;
    }
}
