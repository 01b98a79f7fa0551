// The fuzz target: one input is one wave file, opened as a user's file is
// (mciSendCommandA with MCI_OPEN, the time format, MCI_CLOSE), then decoded
// to its end and converted to the output's format on a play's own road, in
// its own blocks and pieces (decode_range.h).
//
// The media layer opens files by name only, so the input goes into a memfd
// and is opened as /proc/self/fd/N: the real path, byte for byte, with no
// file left behind.
//
// Besides the sanitizers, the target checks what the layer promises: the
// open succeeds exactly when the decoder takes the file; a file that opened
// reads to its end; the converter gives exactly the length it promised, in
// bounded pieces, every sample within full scale, and stops when told.
#include "platform/media/converter.h"
#include "platform/media/decode_range.h"
#include "platform/media/mci.h"
#include "platform/media/testing.h"
#include "platform/media/wave_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Broken(const char* promise) {
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}

// The memfd every input is written to, as /proc/self/fd/N.
const std::string& InputName() {
    static const std::string name = [] {
        // Between two inputs the output is idle; it must not be closed and
        // brought up again (tens of milliseconds) for every one.
        media_testing::SetOutputIdleCloseMs(3600 * 1000);
        int fd = memfd_create("fuzz-input.wav", MFD_CLOEXEC);
        if (fd < 0) Broken("a memfd for the input");
        return "/proc/self/fd/" + std::to_string(fd);
    }();
    return name;
}

int InputFd() { return std::atoi(InputName().c_str() + std::string("/proc/self/fd/").size()); }

void PutInput(const std::uint8_t* data, std::size_t size) {
    if (ftruncate(InputFd(), 0) != 0) Broken("the memfd emptied");
    std::size_t done = 0;
    while (done < size) {
        ssize_t wrote = pwrite(InputFd(), data + done, size - done, static_cast<off_t>(done));
        if (wrote <= 0) Broken("the memfd written");
        done += static_cast<std::size_t>(wrote);
    }
}

// The open as the play device makes it; the type is named, since the memfd's name has no extension.
MCIERROR OpenAndClose(const char* name) {
    MCI_OPEN_PARMS open{};
    open.lpstrDeviceType = "waveaudio";
    open.lpstrElementName = name;
    MCIERROR error = mciSendCommandA(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_OPEN_TYPE | MCI_WAIT,
                                     reinterpret_cast<DWORD_PTR>(&open));
    if (error != 0) return error;
    MCI_SET_PARMS set{};
    set.dwTimeFormat = MCI_FORMAT_SAMPLES;
    if (mciSendCommandA(open.wDeviceID, MCI_SET, MCI_SET_TIME_FORMAT, reinterpret_cast<DWORD_PTR>(&set)) != 0) {
        Broken("the time format of an open device set");
    }
    MCI_GENERIC_PARMS generic{};
    if (mciSendCommandA(open.wDeviceID, MCI_CLOSE, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&generic)) != 0) {
        Broken("an open device closed");
    }
    return 0;
}

// The output's format for a file of this format, as the shared output picks it.
media::FrameFormat OutputFor(const media::WaveFile& file) {
    return media::FrameFormat{std::max(file.sample_rate(), 44100), std::clamp(file.channels(), 2, 8)};
}

// A play of a file of a very low rate lasts hours; the taker stops it after
// this much, as a user's Stop does, which must end the conversion at once.
constexpr std::uint64_t kMostFramesTaken = std::uint64_t{1} << 18;

// Decodes and converts the whole file as a play's decoder does, with its
// block size, and checks what the output would be given.
void DecodeAndConvert(media::WaveFile& wave) {
    const media::FrameFormat out = OutputFor(wave);
    auto converter = media::Converter::Create(wave.format(), out, wave.frames());
    if (!converter.ok()) Broken("a converter for a file that opened");
    std::uint64_t taken = 0;
    bool stopped = false;
    auto take = [&](const float* frames, std::size_t count) {
        if (stopped) Broken("nothing handed on once the taker has said stop");
        if (count == 0 || count > media::Converter::piece_frames) Broken("pieces of a bounded size");
        for (std::size_t i = 0; i < count * static_cast<std::size_t>(out.channels); ++i) {
            if (!(std::fabs(frames[i]) <= 1.0f)) Broken("every converted sample within full scale");
        }
        taken += count;
        stopped = taken >= kMostFramesTaken;
        return !stopped;
    };
    media::DecodeEnd end = media::DecodeRange(wave, *converter.value(), wave.frames(), take);
    if (end == media::DecodeEnd::ReadFailed) Broken("a file that opened reads to its end");
    if (end == media::DecodeEnd::Stopped) {
        if (!stopped) Broken("a stop only when the taker said so");
        return;
    }
    auto expected = static_cast<std::uint64_t>(
        std::llround(static_cast<long double>(wave.frames()) * out.rate / wave.sample_rate()));
    if (taken != expected) Broken("the converter's exact length");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PutInput(data, size);
    const char* name = InputName().c_str();
    const MCIERROR opened = OpenAndClose(name);
    if (opened == MCIERR_HARDWARE) Broken("a sound output (run with SDL_AUDIODRIVER=dummy)");

    auto file = media::WaveFile::Open(name);
    if (file.ok() != (opened == 0)) Broken("the open succeeds exactly when the decoder takes the file");
    if (!file.ok()) return 0;
    DecodeAndConvert(*file.value());
    return 0;
}
