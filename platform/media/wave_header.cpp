#include "platform/media/wave_header.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace media {

namespace {

using Guid = std::array<std::uint8_t, 16>;

// Wave64 names its chunks by GUID; the first four bytes spell the RIFF name.
constexpr Guid w64_riff = {'r', 'i', 'f', 'f', 0x2E, 0x91, 0xCF, 0x11, 0xA5, 0xD6, 0x28, 0xDB, 0x04, 0xC1, 0x00, 0x00};
constexpr Guid w64_wave = {'w', 'a', 'v', 'e', 0xF3, 0xAC, 0xD3, 0x11, 0x8C, 0xD1, 0x00, 0xC0, 0x4F, 0x8E, 0xDB, 0x8A};
constexpr Guid w64_fmt = {'f', 'm', 't', ' ', 0xF3, 0xAC, 0xD3, 0x11, 0x8C, 0xD1, 0x00, 0xC0, 0x4F, 0x8E, 0xDB, 0x8A};
constexpr Guid w64_fact = {'f', 'a', 'c', 't', 0xF3, 0xAC, 0xD3, 0x11, 0x8C, 0xD1, 0x00, 0xC0, 0x4F, 0x8E, 0xDB, 0x8A};
constexpr Guid w64_data = {'d', 'a', 't', 'a', 0xF3, 0xAC, 0xD3, 0x11, 0x8C, 0xD1, 0x00, 0xC0, 0x4F, 0x8E, 0xDB, 0x8A};
// WAVE_FORMAT_EXTENSIBLE's sub-format GUID after its leading format tag.
constexpr std::uint8_t extensible_tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

constexpr int max_chunks = 4096;
constexpr std::uint32_t rf64_placeholder = 0xFFFFFFFF;

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p) { return U16(p) | (static_cast<std::uint32_t>(U16(p + 2)) << 16); }
std::uint64_t U64(const std::uint8_t* p) { return U32(p) | (static_cast<std::uint64_t>(U32(p + 4)) << 32); }

Error Malformed() { return Error{ErrorKind::Malformed}; }

// Reads exactly size bytes at offset, which the caller has checked lie inside the file.
Status ReadAt(int fd, std::uint64_t offset, std::uint8_t* buffer, std::size_t size) {
    while (size > 0) {
        ssize_t got = pread(fd, buffer, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return Error{ErrorKind::FileUnreadable};
        buffer += got;
        offset += static_cast<std::uint64_t>(got);
        size -= static_cast<std::size_t>(got);
    }
    return {};
}

bool Fits(std::uint64_t offset, std::uint64_t size, std::uint64_t file_size) {
    return offset <= file_size && size <= file_size - offset;
}

Status ParseFormat(int fd, std::uint64_t offset, std::uint64_t size, WaveLayout& layout) {
    std::uint8_t b[40] = {};
    if (size < 16) return Malformed();
    std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(size, sizeof b));
    if (Status read = ReadAt(fd, offset, b, n); !read.ok()) return read;
    layout.format_tag = U16(b);
    layout.channels = U16(b + 2);
    layout.sample_rate = U32(b + 4);
    layout.block_align = U16(b + 12);
    layout.bits_per_sample = U16(b + 14);
    std::uint16_t extra = n >= 18 ? U16(b + 16) : 0;
    if (extra > n - 18) extra = static_cast<std::uint16_t>(n >= 18 ? n - 18 : 0);
    if (layout.format_tag == wave_format_extensible) {
        if (extra < 22) return Malformed();
        // A sub-format outside the family that format tags name is a whole
        // header of an encoding this device does not know, not a damaged one.
        bool tagged = std::memcmp(b + 26, extensible_tail, sizeof extensible_tail) == 0;
        layout.format_tag = tagged ? U16(b + 24) : 0;
        layout.channel_mask = U32(b + 20);
    }
    bool adpcm = layout.format_tag == wave_format_ima_adpcm || layout.format_tag == wave_format_ms_adpcm;
    if (adpcm && extra >= 2) layout.samples_per_block = U16(b + 18);
    if (layout.channels == 0 || layout.sample_rate == 0 || layout.block_align == 0) return Malformed();
    return {};
}

// What a walk over the chunks has found so far.
struct Found {
    bool format = false;
    bool data = false;
};

// One chunk of either container: where its body lies and how long it is.
struct Chunk {
    enum class Name { Format, Fact, Data, Other } name = Name::Other;
    std::uint64_t body = 0;
    std::uint64_t size = 0;
};

Status Take(int fd, const Chunk& chunk, std::uint64_t file_size, Found& found, WaveLayout& layout,
            std::optional<std::uint64_t> rf64_frames) {
    bool inside = Fits(chunk.body, chunk.size, file_size);
    switch (chunk.name) {
    case Chunk::Name::Format:
        if (found.format) return {};
        if (!inside) return Malformed();
        found.format = true;
        return ParseFormat(fd, chunk.body, chunk.size, layout);
    case Chunk::Name::Fact: {
        std::uint8_t b[8] = {};
        if (!inside || chunk.size < 4 || layout.fact_frames) return {};
        std::size_t n = chunk.size >= 8 && layout.container == Container::Wave64 ? 8 : 4;
        if (Status read = ReadAt(fd, chunk.body, b, n); !read.ok()) return read;
        std::uint64_t frames = n == 8 ? U64(b) : U32(b);
        if (layout.container == Container::Rf64 && frames == rf64_placeholder) {
            if (!rf64_frames) return Malformed();
            frames = *rf64_frames;
        }
        layout.fact_frames = frames;
        return {};
    }
    case Chunk::Name::Data:
        if (found.data) return {};
        found.data = true;
        layout.data_offset = chunk.body;
        // A data chunk that claims more than the file holds: the file was cut
        // off, or its writer never came back to fill in the size. What is there plays.
        layout.data_size = inside ? chunk.size : file_size - chunk.body;
        return {};
    case Chunk::Name::Other:
        return {};
    }
    return {};
}

struct Rf64Sizes {
    std::uint64_t data_size = 0;
    std::uint64_t sample_count = 0;
};

Result<WaveLayout> ScanRiff(int fd, std::uint64_t file_size, bool rf64) {
    WaveLayout layout;
    layout.container = rf64 ? Container::Rf64 : Container::Riff;
    std::optional<Rf64Sizes> ds64;
    Found found;
    std::uint64_t pos = 12;
    for (int i = 0; i < max_chunks && Fits(pos, 8, file_size); ++i) {
        std::uint8_t h[8];
        if (Status read = ReadAt(fd, pos, h, sizeof h); !read.ok()) return read.error();
        Chunk chunk{Chunk::Name::Other, pos + 8, U32(h + 4)};
        if (rf64 && i == 0) {
            std::uint8_t d[24];
            if (std::memcmp(h, "ds64", 4) != 0 || chunk.size < 28 || !Fits(chunk.body, chunk.size, file_size)) return Malformed();
            if (Status read = ReadAt(fd, chunk.body, d, sizeof d); !read.ok()) return read.error();
            ds64 = Rf64Sizes{U64(d + 8), U64(d + 16)};
        }
        if (std::memcmp(h, "fmt ", 4) == 0) chunk.name = Chunk::Name::Format;
        if (std::memcmp(h, "fact", 4) == 0) chunk.name = Chunk::Name::Fact;
        if (std::memcmp(h, "data", 4) == 0) {
            chunk.name = Chunk::Name::Data;
            if (rf64 && chunk.size == rf64_placeholder) chunk.size = ds64->data_size;
        }
        // Past the data chunk, whatever follows is trailing matter and may be cut short.
        if (found.data && !Fits(chunk.body, chunk.size, file_size)) break;
        std::optional<std::uint64_t> rf64_frames;
        if (ds64) rf64_frames = ds64->sample_count;
        if (Status took = Take(fd, chunk, file_size, found, layout, rf64_frames); !took.ok()) return took.error();
        if (chunk.name == Chunk::Name::Data && layout.data_offset == chunk.body) chunk.size = layout.data_size;
        if (!Fits(chunk.body, chunk.size, file_size)) return Malformed();
        pos = chunk.body + chunk.size + (chunk.size & 1);
    }
    if (!found.format || !found.data) return Malformed();
    return layout;
}

Result<WaveLayout> ScanWave64(int fd, std::uint64_t file_size) {
    WaveLayout layout;
    layout.container = Container::Wave64;
    Found found;
    std::uint64_t pos = 40;
    for (int i = 0; i < max_chunks && Fits(pos, 24, file_size); ++i) {
        std::uint8_t h[24];
        if (Status read = ReadAt(fd, pos, h, sizeof h); !read.ok()) return read.error();
        std::uint64_t declared = U64(h + 16);
        if (declared < 24) return Malformed();
        Chunk chunk{Chunk::Name::Other, pos + 24, declared - 24};
        if (std::memcmp(h, w64_fmt.data(), 16) == 0) chunk.name = Chunk::Name::Format;
        if (std::memcmp(h, w64_fact.data(), 16) == 0) chunk.name = Chunk::Name::Fact;
        if (std::memcmp(h, w64_data.data(), 16) == 0) chunk.name = Chunk::Name::Data;
        if (found.data && !Fits(chunk.body, chunk.size, file_size)) break;
        if (Status took = Take(fd, chunk, file_size, found, layout, std::nullopt); !took.ok()) return took.error();
        if (chunk.name == Chunk::Name::Data && layout.data_offset == chunk.body) {
            chunk.size = layout.data_size;
            declared = chunk.size + 24;
        }
        if (!Fits(chunk.body, chunk.size, file_size)) return Malformed();
        std::uint64_t padded = (declared + 7) & ~std::uint64_t{7};
        if (padded < declared) return Malformed();
        pos += padded;
    }
    if (!found.format || !found.data) return Malformed();
    return layout;
}

}  // namespace

Result<WaveLayout> ScanWaveHeader(int fd, std::uint64_t file_size) {
    std::uint8_t head[40] = {};
    std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(file_size, sizeof head));
    if (Status read = ReadAt(fd, 0, head, n); !read.ok()) return read.error();
    if (n >= 12 && std::memcmp(head + 8, "WAVE", 4) == 0) {
        if (std::memcmp(head, "RIFF", 4) == 0) return ScanRiff(fd, file_size, false);
        if (std::memcmp(head, "RF64", 4) == 0) return ScanRiff(fd, file_size, true);
    }
    if (n >= 40 && std::memcmp(head, w64_riff.data(), 16) == 0 && std::memcmp(head + 24, w64_wave.data(), 16) == 0) {
        return ScanWave64(fd, file_size);
    }
    // The start of a wave header cut off before its form type is a damaged wave file.
    bool starts_like_riff = n >= 4 && (std::memcmp(head, "RIFF", 4) == 0 || std::memcmp(head, "RF64", 4) == 0);
    if (starts_like_riff && n < 12) return Malformed();
    return Error{ErrorKind::NotWave};
}

}  // namespace media
