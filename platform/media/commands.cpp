// The requests of mciSendCommandA: checks each one's flags and block, hands
// it to its device, and turns the layer's errors into MCIERROR codes here and
// only here.
#include "platform/media/media_system.h"

#include <cstring>
#include <new>
#include <strings.h>

namespace media {

namespace {

bool HasWaveExtension(const char* name) {
    std::size_t length = std::strlen(name);
    return length >= 4 && strcasecmp(name + length - 4, ".wav") == 0;
}

template <typename Block>
Block* BlockOf(DWORD_PTR block) {
    return reinterpret_cast<Block*>(block);
}

Status Unsupported(DWORD_PTR flags, DWORD_PTR known) {
    if (flags & ~known) return Error{ErrorKind::UnsupportedFlags};
    return {};
}

Status Open(MediaSystem& system, DWORD_PTR flags, MCI_OPEN_PARMS* block) {
    if (Status s = Unsupported(flags, MCI_WAIT | MCI_OPEN_ELEMENT | MCI_OPEN_TYPE); !s.ok()) return s;
    if (!block) return Error{ErrorKind::NullBlock};
    if (!(flags & MCI_OPEN_ELEMENT) || !block->lpstrElementName) return Error{ErrorKind::MissingParameter};
    if (flags & MCI_OPEN_TYPE) {
        if (!block->lpstrDeviceType || strcasecmp(block->lpstrDeviceType, "waveaudio") != 0) {
            return Error{ErrorKind::BadDeviceType};
        }
    } else if (!HasWaveExtension(block->lpstrElementName)) {
        // Without a type the device follows from the extension, and only wave files have one here.
        return Error{ErrorKind::UnknownExtension};
    }
    Result<std::unique_ptr<WaveFile>> file = WaveFile::Open(block->lpstrElementName);
    if (!file.ok()) return file.error();
    // The open fails where there is no sound output, not the play after it.
    Result<OutputHold> hold = system.output().Hold(FrameFormat{file.value()->sample_rate(), file.value()->channels()});
    if (!hold.ok()) return hold.error();
    Result<MCIDEVICEID> id = system.Add(std::move(file.value()));
    if (!id.ok()) return id.error();
    block->wDeviceID = id.value();
    return {};
}

Status Set(Device* device, DWORD_PTR flags, MCI_SET_PARMS* block) {
    if (Status s = Unsupported(flags, MCI_WAIT | MCI_SET_TIME_FORMAT); !s.ok()) return s;
    if (!(flags & MCI_SET_TIME_FORMAT)) return Error{ErrorKind::MissingParameter};
    if (!block) return Error{ErrorKind::NullBlock};
    return device->SetTimeFormat(block->dwTimeFormat);
}

Status Play(Device* device, DWORD_PTR flags, MCI_PLAY_PARMS* block) {
    if (Status s = Unsupported(flags, MCI_NOTIFY | MCI_WAIT | MCI_FROM | MCI_TO); !s.ok()) return s;
    if ((flags & (MCI_NOTIFY | MCI_FROM | MCI_TO)) && !block) return Error{ErrorKind::NullBlock};
    PlayRange range;
    if (flags & MCI_FROM) range.from = block->dwFrom;
    if (flags & MCI_TO) range.to = block->dwTo;
    HWND notify = (flags & MCI_NOTIFY) ? reinterpret_cast<HWND>(block->dwCallback) : nullptr;
    return device->Play(range, notify, (flags & MCI_WAIT) != 0);
}

Status Stop(Device* device, DWORD_PTR flags) {
    if (Status s = Unsupported(flags, MCI_WAIT); !s.ok()) return s;
    device->Stop();
    return {};
}

Status Close(MediaSystem& system, MCIDEVICEID id, DWORD_PTR flags) {
    if (Status s = Unsupported(flags, MCI_WAIT); !s.ok()) return s;
    system.Remove(id);
    return {};
}

Status Dispatch(MediaSystem& system, MCIDEVICEID id, UINT command, DWORD_PTR flags, DWORD_PTR block) {
    if (command == MCI_OPEN) return Open(system, flags, BlockOf<MCI_OPEN_PARMS>(block));
    if (command != MCI_SET && command != MCI_PLAY && command != MCI_STOP && command != MCI_CLOSE) {
        return Error{ErrorKind::UnknownCommand};
    }
    Device* device = system.Find(id);
    if (!device) return Error{ErrorKind::UnknownDevice};
    switch (command) {
    case MCI_SET: return Set(device, flags, BlockOf<MCI_SET_PARMS>(block));
    case MCI_PLAY: return Play(device, flags, BlockOf<MCI_PLAY_PARMS>(block));
    case MCI_STOP: return Stop(device, flags);
    default: return Close(system, id, flags);
    }
}

}  // namespace

MCIERROR SendCommand(MCIDEVICEID device, UINT command, DWORD_PTR flags, DWORD_PTR block) {
    try {
        Status status = Dispatch(MediaSystem::Instance(), device, command, flags, block);
        return status.ok() ? 0 : ToMciError(status.error().kind);
    } catch (const std::bad_alloc&) {
        return ToMciError(ErrorKind::OutOfMemory);
    } catch (...) {
        return ToMciError(ErrorKind::Internal);
    }
}

}  // namespace media
