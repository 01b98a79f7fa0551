#include "platform/media/win32/system_media.h"

#include <windows.h>

#include <mmsystem.h>

#include <string>

#include "platform/base/win32/wide_text.h"
#include "platform/media/win32/driver_limits.h"

namespace win32_media {

namespace {

// The wave driver opens its element with the system's file I/O procedure,
// which takes the name in the ANSI code page and a path of fewer than 128
// characters (the old OpenFile's limit). A path that code page cannot spell
// (a Korean or accented name under the Japanese one, in the file's name or
// its directory's, a yen sign, which it turns into a backslash) or that is
// longer reaches the driver as another file or none, though the directory
// search listed it.
constexpr std::size_t kDriverPathLimit = 128;

// Whether the name comes back from the ANSI code page as it went in.
bool Spelled(const std::wstring& name) {
    const int size = static_cast<int>(name.size());
    BOOL defaulted = FALSE;
    const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, name.data(), size, nullptr, 0, nullptr, &defaulted);
    if (length <= 0 || defaulted) return false;
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, name.data(), size, bytes.data(), length, nullptr, nullptr);
    std::wstring back(name.size(), L'\0');
    return MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), length, back.data(), size) == size &&
           back == name;
}

std::wstring FullPath(const std::wstring& name) {
    const DWORD length = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    if (length == 0) return {};
    std::wstring full(length, L'\0');
    const DWORD written = GetFullPathNameW(name.c_str(), length, full.data(), nullptr);
    if (written == 0 || written >= length) return {};
    full.resize(written);
    return full;
}

std::wstring ShortPath(const std::wstring& path) {
    const DWORD length = GetShortPathNameW(path.c_str(), nullptr, 0);
    if (length == 0) return {};
    std::wstring short_path(length, L'\0');
    const DWORD written = GetShortPathNameW(path.c_str(), short_path.data(), length);
    if (written == 0 || written >= length) return {};
    short_path.resize(written);
    return short_path;
}

// The element as the driver can open it: the name itself where its whole
// path can be spelled (the procedure makes the path of a relative name in
// the code page as well), else the file's short path, when the file system keeps short names and
// that one can be spelled. (Wine's driver takes a path up to MAX_PATH, so a
// short path over the limit may still reach it there.)
std::wstring DriverElement(const std::wstring& name) {
    const std::wstring full = FullPath(name);
    if (full.empty() || (Spelled(full) && full.size() < kDriverPathLimit)) return name;
    std::wstring short_path = ShortPath(full);
    if (short_path.empty() || !Spelled(short_path)) return name;
    return short_path;
}

// A text field of a request block: the wide form lives as long as the request.
struct Field {
    explicit Field(const char* bytes) : present(bytes != nullptr), wide(present ? win32::Wide(bytes) : std::wstring()) {}
    LPCWSTR Get() const { return present ? wide.c_str() : nullptr; }
    bool present;
    std::wstring wide;
};

// The wave driver's module stays loaded from the first open on. The system
// unloads it when its last device closes, and a device is closed as soon as
// its notice comes: under Wine the driver's play thread posts the notice and
// then still has to return through the driver's code, which was gone when the
// window thread had closed the device first (on a busy machine, a few files
// into a queue, the program came down on a page fault in the driver).
void KeepWaveDriverLoaded() {
    static bool kept = false;
    if (kept) return;
    HMODULE driver = nullptr;
    kept = GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN, L"mciwave.dll", &driver) != FALSE;
}

}  // namespace

std::uint32_t Open(std::uint32_t flags, std::uintptr_t callback, const char* type, const char* element, const char* alias,
                   unsigned& device) {
    const Field type_field(type), element_field(element), alias_field(alias);
    // Refused here, the file gives the open error like any other the driver
    // cannot play, and the program goes on.
    if (element_field.present && BeyondDriverLimits(element_field.wide)) return MCIERR_INVALID_FILE;
    const std::wstring driver_element = element_field.present ? DriverElement(element_field.wide) : std::wstring();
    MCI_OPEN_PARMSW block{};
    block.dwCallback = callback;
    block.lpstrDeviceType = type_field.Get();
    block.lpstrElementName = element_field.present ? driver_element.c_str() : nullptr;
    block.lpstrAlias = alias_field.Get();
    const MCIERROR result = mciSendCommandW(0, MCI_OPEN, flags, reinterpret_cast<DWORD_PTR>(&block));
    device = block.wDeviceID;
    if (result == 0) KeepWaveDriverLoaded();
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

namespace {

// The length of what the device holds, in its time format; false when the
// driver does not say.
bool Length(unsigned device, DWORD_PTR& length) {
    MCI_STATUS_PARMS block{};
    block.dwItem = MCI_STATUS_LENGTH;
    if (mciSendCommandW(device, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&block)) != 0) return false;
    length = block.dwReturn;
    return true;
}

}  // namespace

std::uint32_t Play(unsigned device, std::uint32_t flags, std::uintptr_t callback, std::uint32_t from, std::uint32_t to) {
    // A wave file with no samples plays at once to its end, and its notice is
    // due then; the wave driver under Wine gives none, so a queue would wait
    // on it for ever. The notice is posted here, and the driver not asked.
    DWORD_PTR length = 0;
    const bool whole = (flags & (MCI_FROM | MCI_TO)) == 0;
    if ((flags & MCI_NOTIFY) != 0 && whole && callback != 0 && Length(device, length) && length == 0) {
        return PostMessageW(reinterpret_cast<HWND>(callback), MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, device) ? 0
                                                                                                           : MCIERR_INTERNAL;
    }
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
