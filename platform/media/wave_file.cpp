#include "platform/media/wave_file.h"

#include "platform/media/wave_header.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <new>

namespace media {

namespace {

// The output takes up to eight channels; a file with more cannot be given to it.
constexpr int max_channels = 8;
// Nor does any output run faster than this: a header claiming more would
// have the output opened at that rate, its lead alone gigabytes long.
constexpr std::uint32_t max_sample_rate = 768000;

struct Encoding {
    std::uint16_t format_tag;
    std::uint16_t bits;
    int subtype;  // what libsndfile must report for it
};

// The encodings this device plays. bits 0: any (ADPCM states its own).
constexpr Encoding encodings[] = {
    {wave_format_pcm, 8, SF_FORMAT_PCM_U8},
    {wave_format_pcm, 16, SF_FORMAT_PCM_16},
    {wave_format_pcm, 24, SF_FORMAT_PCM_24},
    {wave_format_pcm, 32, SF_FORMAT_PCM_32},
    {wave_format_float, 32, SF_FORMAT_FLOAT},
    {wave_format_float, 64, SF_FORMAT_DOUBLE},
    {wave_format_mulaw, 8, SF_FORMAT_ULAW},
    {wave_format_alaw, 8, SF_FORMAT_ALAW},
    {wave_format_ima_adpcm, 0, SF_FORMAT_IMA_ADPCM},
    {wave_format_ms_adpcm, 0, SF_FORMAT_MS_ADPCM},
};

const Encoding* FindEncoding(const WaveLayout& layout) {
    for (const Encoding& e : encodings) {
        if (e.format_tag == layout.format_tag && (e.bits == 0 || e.bits == layout.bits_per_sample)) return &e;
    }
    return nullptr;
}

bool IsAdpcm(const Encoding& e) { return e.bits == 0; }

bool IsWaveContainer(int format) {
    int major = format & SF_FORMAT_TYPEMASK;
    return major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX || major == SF_FORMAT_RF64 || major == SF_FORMAT_W64;
}

// Only a regular file is opened for reading. Opening is not harmless for
// everything a name can stand for: it takes a pipe's reader end, raises a
// serial line's modem lines, rewinds a tape. So the name is first taken
// without opening what it names (O_PATH), and what it names is opened only
// once it is known to be a regular file, through that same descriptor, so
// that nothing put in its place in between is opened instead.
Result<int> OpenRegularFile(const char* name) {
    const int path = open(name, O_PATH | O_CLOEXEC);
    if (path < 0) {
        bool missing = errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG;
        return Error{missing ? ErrorKind::FileNotFound : ErrorKind::FileUnreadable};
    }
    struct stat st {};
    if (fstat(path, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(path);
        return Error{ErrorKind::FileUnreadable};
    }
    char reopen[32];
    std::snprintf(reopen, sizeof reopen, "/proc/self/fd/%d", path);
    int fd = open(reopen, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    // Without /proc the name is opened again, and must still be a regular file.
    if (fd < 0 && errno == ENOENT) fd = open(name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    close(path);
    if (fd < 0) return Error{ErrorKind::FileUnreadable};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return Error{ErrorKind::FileUnreadable};
    }
    return fd;
}

// The frames of a file whose block size is fixed follow from its data size;
// libsndfile must agree, or the header says something it does not decode.
bool FramesAgree(const WaveLayout& layout, const Encoding& e, const SF_INFO& info) {
    if (IsAdpcm(e)) return info.frames >= 0;
    return static_cast<std::uint64_t>(info.frames) == layout.data_size / layout.block_align;
}

// ADPCM decodes in whole blocks; the fact chunk says where the sound ends. A
// count that does not fall inside the last block is not believed.
std::uint64_t PlayableFrames(const WaveLayout& layout, const Encoding& e, std::uint64_t decoded) {
    if (!IsAdpcm(e) || !layout.fact_frames) return decoded;
    std::uint64_t fact = *layout.fact_frames;
    if (fact > decoded) return decoded;
    if (layout.samples_per_block != 0 && decoded - fact >= layout.samples_per_block) return decoded;
    return fact;
}

}  // namespace

Result<std::unique_ptr<WaveFile>> WaveFile::Open(const char* name) {
    Result<int> fd = OpenRegularFile(name);
    if (!fd.ok()) return fd.error();
    struct stat st {};
    fstat(fd.value(), &st);
    Result<WaveLayout> layout = ScanWaveHeader(fd.value(), static_cast<std::uint64_t>(st.st_size));
    if (!layout.ok()) {
        close(fd.value());
        return layout.error();
    }
    const WaveLayout& l = layout.value();
    const Encoding* encoding = FindEncoding(l);
    if (!encoding || l.channels > max_channels || l.sample_rate > max_sample_rate) {
        close(fd.value());
        return Error{ErrorKind::UnsupportedEncoding};
    }
    if (!IsAdpcm(*encoding) && l.block_align != l.channels * (l.bits_per_sample / 8)) {
        close(fd.value());
        return Error{ErrorKind::Malformed};
    }
    SF_INFO info{};
    SNDFILE* handle = sf_open_fd(fd.value(), SFM_READ, &info, SF_TRUE);
    if (!handle) return Error{ErrorKind::Malformed};  // sf_open_fd closes the descriptor itself
    bool agrees = IsWaveContainer(info.format) && (info.format & SF_FORMAT_SUBMASK) == encoding->subtype &&
                  info.channels == l.channels && static_cast<std::uint32_t>(info.samplerate) == l.sample_rate &&
                  FramesAgree(l, *encoding, info);
    if (!agrees) {
        sf_close(handle);
        return Error{ErrorKind::Malformed};
    }
    std::uint64_t frames = PlayableFrames(l, *encoding, static_cast<std::uint64_t>(info.frames));
    auto* file = new (std::nothrow) WaveFile(handle, info.channels, info.samplerate, l.channel_mask, frames);
    if (!file) {
        sf_close(handle);
        return Error{ErrorKind::OutOfMemory};
    }
    return std::unique_ptr<WaveFile>(file);
}

WaveFile::WaveFile(sf_private_tag* handle, int channels, int sample_rate, std::uint32_t channel_mask,
                   std::uint64_t frames)
    : handle_(handle), channels_(channels), sample_rate_(sample_rate), channel_mask_(channel_mask), frames_(frames) {}

WaveFile::~WaveFile() { sf_close(handle_); }

Status WaveFile::Seek(std::uint64_t frame) {
    if (frame > frames_) return Error{ErrorKind::OutOfRange};
    if (frame == position_) return {};
    if (sf_seek(handle_, static_cast<sf_count_t>(frame), SEEK_SET) != static_cast<sf_count_t>(frame)) {
        return Error{ErrorKind::FileUnreadable};
    }
    position_ = frame;
    return {};
}

std::size_t WaveFile::Read(float* out, std::size_t count) {
    std::uint64_t left = frames_ - position_;
    sf_count_t want = static_cast<sf_count_t>(count < left ? count : left);
    sf_count_t got = sf_readf_float(handle_, out, want);
    if (got < 0) got = 0;
    position_ += static_cast<std::uint64_t>(got);
    return static_cast<std::size_t>(got);
}

}  // namespace media
