#include "platform/media/win32/driver_limits.h"

#include <windows.h>

#include <cstdint>
#include <cstring>

namespace win32_media {

namespace {

constexpr std::uint32_t kHighestRate = 384000;
// Chunks looked at before the format chunk; the driver looks no further
// than the file's own chunks either.
constexpr int kChunksLooked = 64;

std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const unsigned char* p) { return U16(p) | (static_cast<std::uint32_t>(U16(p + 2)) << 16); }

class File {
public:
    explicit File(const std::wstring& path)
        : handle_(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~File() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool IsDisk() const { return handle_ != INVALID_HANDLE_VALUE && GetFileType(handle_) == FILE_TYPE_DISK; }

    // Exactly size bytes from offset, or false.
    bool ReadAt(std::uint64_t offset, unsigned char* into, DWORD size) const {
        LARGE_INTEGER position;
        position.QuadPart = static_cast<LONGLONG>(offset);
        if (!SetFilePointerEx(handle_, position, nullptr, FILE_BEGIN)) return false;
        DWORD got = 0;
        return ReadFile(handle_, into, size, &got, nullptr) && got == size;
    }

private:
    HANDLE handle_;
};

}  // namespace

bool BeyondDriverLimits(const std::wstring& path) {
    const File file(path);
    if (!file.IsDisk()) return false;
    unsigned char head[12];
    if (!file.ReadAt(0, head, sizeof head)) return false;
    if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) return false;
    std::uint64_t offset = sizeof head;
    for (int looked = 0; looked < kChunksLooked; ++looked) {
        unsigned char chunk[8];
        if (!file.ReadAt(offset, chunk, sizeof chunk)) return false;
        const std::uint32_t size = U32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char format[14];
            if (size < sizeof format || !file.ReadAt(offset + sizeof chunk, format, sizeof format)) return false;
            const std::uint16_t channels = U16(format + 2);
            const std::uint32_t rate = U32(format + 4);
            const std::uint16_t block_align = U16(format + 12);
            return channels == 0 || rate == 0 || rate > kHighestRate || block_align == 0;
        }
        offset += sizeof chunk + size + (size & 1);
    }
    return false;
}

}  // namespace win32_media
