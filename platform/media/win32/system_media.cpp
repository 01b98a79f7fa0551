#include "platform/media/win32/system_media.h"

#include <windows.h>

#include <mmsystem.h>

#include <string>

#include "platform/base/win32/wide_text.h"

namespace win32_media {

namespace {

// A text field of a request block: the wide form lives as long as the request.
struct Field {
    explicit Field(const char* bytes) : present(bytes != nullptr), wide(present ? win32::Wide(bytes) : std::wstring()) {}
    LPCWSTR Get() const { return present ? wide.c_str() : nullptr; }
    bool present;
    std::wstring wide;
};

}  // namespace

std::uint32_t Open(std::uint32_t flags, std::uintptr_t callback, const char* type, const char* element, const char* alias,
                   unsigned& device) {
    const Field type_field(type), element_field(element), alias_field(alias);
    MCI_OPEN_PARMSW block{};
    block.dwCallback = callback;
    block.lpstrDeviceType = type_field.Get();
    block.lpstrElementName = element_field.Get();
    block.lpstrAlias = alias_field.Get();
    const MCIERROR result = mciSendCommandW(0, MCI_OPEN, flags, reinterpret_cast<DWORD_PTR>(&block));
    device = block.wDeviceID;
    return result;
}

std::uint32_t Set(unsigned device, std::uint32_t flags, std::uintptr_t callback, std::uint32_t time_format,
                  std::uint32_t audio) {
    MCI_SET_PARMS block{};
    block.dwCallback = callback;
    block.dwTimeFormat = time_format;
    block.dwAudio = audio;
    return mciSendCommandW(device, MCI_SET, flags, reinterpret_cast<DWORD_PTR>(&block));
}

std::uint32_t Play(unsigned device, std::uint32_t flags, std::uintptr_t callback, std::uint32_t from, std::uint32_t to) {
    MCI_PLAY_PARMS block{};
    block.dwCallback = callback;
    block.dwFrom = from;
    block.dwTo = to;
    return mciSendCommandW(device, MCI_PLAY, flags, reinterpret_cast<DWORD_PTR>(&block));
}

std::uint32_t Generic(unsigned device, unsigned command, std::uint32_t flags, std::uintptr_t callback) {
    MCI_GENERIC_PARMS block{};
    block.dwCallback = callback;
    return mciSendCommandW(device, command, flags, reinterpret_cast<DWORD_PTR>(&block));
}

}  // namespace win32_media
