// Broken wave files as users meet them (cut-short downloads, crashed
// recorders, odd writers, crafted headers), each opened and played with a
// notice to a window, as the play device does: either the sound that is in
// the file reaches the output, whole and nothing else, and one notice comes;
// or the open fails with its code (the user gets the open error box) and no
// device stays open.
#include "tests/support/notice_window.h"
#include "tests/robustness/wave_bytes.h"

#include "platform/media/testing.h"
#include "platform/window/messages.h"
#include "platform/window/styles.h"
#include "platform/window/window.h"
#include "tests/files/temp_tree.h"
#include "tests/media/mci_calls.h"
#include "tests/media/wave_fixtures.h"
#include "tests/support/ui_probe.h"

#include <sndfile.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>

namespace robustness {
namespace {

using namespace wave_bytes;
namespace fs = std::filesystem;

constexpr std::uint32_t kRate = 44100;
constexpr std::size_t kFrames = 100;

// What the file holds and what the user should get from it.
struct Row {
    const char* name;
    // Makes "x.wav" at the path.
    std::function<void(const fs::path&)> make;
    // The open fails with this code, or else the file plays and the output carries `heard`.
    std::optional<MCIERROR> fails;
    std::vector<float> heard;
    // Opened with the rights of an ordinary user, not those of root.
    bool as_ordinary_user = false;
    // A fault of the media layer still waiting for its fix: the row is skipped, saying so.
};
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

std::function<void(const fs::path&)> Bytes(std::string bytes) {
    return [bytes](const fs::path& path) { media_test::WriteBytes(path, bytes); };
}

Row Fails(const char* name, std::string bytes, MCIERROR code) { return Row{name, Bytes(std::move(bytes)), code, {}}; }
Row Fails(const char* name, std::function<void(const fs::path&)> make, MCIERROR code) {
    return Row{name, std::move(make), code, {}};
}
Row Plays(const char* name, std::string bytes, std::vector<float> heard) {
    return Row{name, Bytes(std::move(bytes)), std::nullopt, std::move(heard)};
}


// The sound most rows carry: 100 frames of 16-bit stereo at 44.1 kHz, which
// the output takes as it is.
const std::vector<std::int16_t>& Sound() {
    static const std::vector<std::int16_t> sound = Samples16(kFrames, 2, 1);
    return sound;
}
std::string Data() { return Chunk("data", Bytes16(Sound())); }
std::string Fmt() { return Chunk("fmt ", PcmFormat(2, kRate, 16)); }
std::vector<float> HeardFrames(std::size_t frames) {
    std::vector<std::int16_t> part(Sound().begin(), Sound().begin() + static_cast<std::ptrdiff_t>(frames * 2));
    return Heard16(part, 2, 2);
}

// 101 frames of 8-bit mono: a data chunk of odd size.
const std::vector<std::uint8_t>& OddSound() {
    static const std::vector<std::uint8_t> sound = Samples8(101, 1, 2);
    return sound;
}

std::string WithFormat(unsigned tag, unsigned channels, std::uint32_t rate, unsigned block_align, unsigned bits) {
    return Riff(Chunk("fmt ", Format(tag, channels, rate, block_align, bits)) + Data());
}

// An ADPCM file written by libsndfile, its samples-per-block field then set
// to a count its block size cannot hold.
std::function<void(const fs::path&)> AdpcmContradicting(int encoding) {
    return [encoding](const fs::path& path) {
        media_test::WriteWave(path, SF_FORMAT_WAV | encoding, media_test::Noise16(8000, 1, 1200, 3));
        std::string bytes = media_test::ReadBytes(path);
        const std::size_t body = bytes.find("fmt ") + 8;
        bytes.replace(body + 18, 2, U16(4000));
        media_test::WriteBytes(path, bytes);
    };
}

std::string Mp3InWave() {
    // MPEGLAYER3WAVEFORMAT: the common fields, then 12 bytes of its own.
    std::string format = Format(0x0055, 2, kRate, 1, 0) + U16(12) + U16(1) + U32(2) + U16(417) + U16(1) + U16(1393);
    std::string frames(400, '\0');
    for (std::size_t i = 0; i < frames.size(); i += 4) frames.replace(i, 4, "\xFF\xFB\x90\x64");
    return Riff(Chunk("fmt ", format) + Chunk("fact", U32(1152)) + Chunk("data", frames));
}

std::vector<Row> Rows() {
    const std::string fmt = Fmt();
    const std::string samples = Bytes16(Sound());
    std::string unknown_guid = "\x3A\xC1\xFA\x38\x81\x1D\x43\x61\xA4\x0D\xCE\x53\xCA\x60\x7C\xD1";
    return {
        Fails("NoChannels", WithFormat(1, 0, kRate, 4, 16), MCIERR_MALFORMED_FILE),
        Fails("AbsurdChannelCount", WithFormat(1, 1000, kRate, 2000, 16), MCIERR_WAVE_OUTPUTSUNSUITABLE),
        Fails("NoRate", WithFormat(1, 2, 0, 4, 16), MCIERR_MALFORMED_FILE),
        // Before its fix the open took this, and the output opened at 2 GHz with a lead of 3 GB.
        Fails("AbsurdRate", WithFormat(1, 2, 2000000000u, 4, 16), MCIERR_WAVE_OUTPUTSUNSUITABLE),
        Fails("NoBlockAlign", WithFormat(1, 2, kRate, 0, 16), MCIERR_MALFORMED_FILE),
        Fails("FormatShorterThan16Bytes", Riff(Chunk("fmt ", PcmFormat(2, kRate, 16).substr(0, 14)) + Data()),
              MCIERR_MALFORMED_FILE),
        Fails("FormatCutOffByTheEndOfTheFile", Riff(ChunkDeclaring("fmt ", 16, PcmFormat(2, kRate, 16).substr(0, 10))),
              MCIERR_MALFORMED_FILE),

        Plays("EmptyData", Riff(fmt + Chunk("data", "")), {}),
        Plays("DataOfUnknownSize", Riff(fmt + ChunkDeclaring("data", 0xFFFFFFFF, samples)), HeardFrames(kFrames)),
        Plays("DataLargerThanTheFile", Riff(fmt + ChunkDeclaring("data", 100000, samples)), HeardFrames(kFrames)),
        // A download cut off in the middle of a frame: the whole frames before the cut play.
        Plays("CutShortInTheMiddleOfData", Riff(fmt + Data()).substr(0, 44 + 62 * 4 + 3), HeardFrames(62)),

        Plays("OddChunkWithItsPadByte", Riff(fmt + Chunk("LIST", "INFOx") + Data()), HeardFrames(kFrames)),
        // Every chunk after it lies one byte off where the header says; no reader can trust the walk.
        Fails("OddChunkWithoutItsPadByte", Riff(fmt + Chunk("LIST", "INFOx", false) + Data()), MCIERR_MALFORMED_FILE),
        Plays("OddDataWithItsPadByteThenAChunk",
              Riff(Chunk("fmt ", PcmFormat(1, kRate, 8)) + Chunk("data", Bytes8(OddSound())) + Chunk("JUNK", "abcd")),
              Heard8(OddSound(), 1, 2)),
        Plays("OddDataAtTheEndWithoutItsPadByte",
              Riff(Chunk("fmt ", PcmFormat(1, kRate, 8)) + Chunk("data", Bytes8(OddSound()), false)),
              Heard8(OddSound(), 1, 2)),

        Plays("ZeroFilledJunkBeforeData", Riff(fmt + Chunk("JUNK", std::string(64, '\0')) + Data()), HeardFrames(kFrames)),
        Plays("ZeroFilledListBeforeData", Riff(fmt + Chunk("LIST", std::string(28, '\0')) + Data()), HeardFrames(kFrames)),
        Plays("EmptyListBeforeData", Riff(fmt + Chunk("LIST", "") + Data()), HeardFrames(kFrames)),
        Plays("LargeJunkBeforeData", Riff(Chunk("JUNK", std::string(4096, '\0')) + fmt + Data()), HeardFrames(kFrames)),
        // Where the data starts cannot be known any more.
        Fails("JunkRunningPastTheEnd", Riff(fmt + ChunkDeclaring("JUNK", 0x7FFFFFF0, std::string(64, '\0')) + Data()),
              MCIERR_MALFORMED_FILE),

        Fails("ExtensibleWithAnUnknownSubFormat",
              Riff(Chunk("fmt ", ExtensibleFormat(2, kRate, 16, 3, unknown_guid)) + Data()), MCIERR_WAVE_OUTPUTSUNSUITABLE),
        Fails("ExtensibleWithAnUnknownTag",
              Riff(Chunk("fmt ", ExtensibleFormat(2, kRate, 16, 3, GuidOfTag(0x1234))) + Data()),
              MCIERR_WAVE_OUTPUTSUNSUITABLE),
        Plays("ExtensibleWithChannelMaskZero", Riff(Chunk("fmt ", ExtensibleFormat(2, kRate, 16, 0, PcmGuid())) + Data()),
              HeardFrames(kFrames)),
        Fails("ExtensibleCutBeforeItsGuid",
              Riff(Chunk("fmt ", ExtensibleFormat(2, kRate, 16, 3, PcmGuid()).substr(0, 26)) + Data()),
              MCIERR_MALFORMED_FILE),

        Fails("ImaAdpcmWithSamplesPerBlockAtOddsWithItsBlock", AdpcmContradicting(SF_FORMAT_IMA_ADPCM),
              MCIERR_MALFORMED_FILE),
        Fails("MsAdpcmWithSamplesPerBlockAtOddsWithItsBlock", AdpcmContradicting(SF_FORMAT_MS_ADPCM),
              MCIERR_MALFORMED_FILE),
        Fails("Mp3InAWaveFile", Mp3InWave(), MCIERR_WAVE_OUTPUTSUNSUITABLE),

        Fails("ZeroBytes", std::string(), MCIERR_INVALID_FILE),
        Fails("ADirectoryNamedXWav", [](const fs::path& path) { fs::create_directory(path); }, MCIERR_FILE_READ),
        // Opening a pipe for reading waits for a writer: the open must not.
        Fails("APipeNamedXWav", [](const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }, MCIERR_FILE_READ),
        Row{"NoReadPermission",
            [](const fs::path& path) {
                media_test::WriteBytes(path, Riff(Fmt() + Data()));
                chmod(path.c_str(), 0);
            },
            MCIERR_FILE_READ, {}, true},
    };
}


class MalformedWaves : public testing::TestWithParam<Row> {
protected:
    void TearDown() override {
        if (window_) DestroyWindow(window_);
        probe::Notices().clear();
    }
    HWND window_ = nullptr;
};

TEST_P(MalformedWaves, GiveTheSoundThatIsThereOrTheOpenError) {
    const Row& row = GetParam();
    media_test::Scratch scratch;
    media_test::DiskCapture capture(scratch);
    const fs::path file = scratch.Path("x.wav");
    row.make(file);
    window_ = probe::MakeNoticeWindow();
    ASSERT_NE(window_, nullptr);

    MCIERROR error = 0;
    MCIDEVICEID device = 0;
    if (row.as_ordinary_user) {
        // Root reads any file; this row must see what a user sees.
        test_files::AsUnprivilegedUser user;
        ASSERT_TRUE(user.Active());
        device = media_test::Open(file, &error);
    } else {
        device = media_test::Open(file, &error);
    }
    if (row.fails) {
        EXPECT_EQ(device, 0u);
        EXPECT_EQ(error, *row.fails);
        EXPECT_EQ(media_testing::OpenDeviceCount(), 0);
        return;
    }
    ASSERT_NE(device, 0u) << "the open failed with " << error;
    ASSERT_EQ(media_test::SetSamples(device), 0u);
    ASSERT_EQ(media_test::PlayNotify(device, window_), 0u);
    EXPECT_TRUE(probe::PumpUntil([] { return !probe::Notices().empty(); }));
    probe::PumpFor(std::chrono::milliseconds(50));
    EXPECT_EQ(probe::NoticeCodes(), std::vector<WPARAM>{MCI_NOTIFY_SUCCESSFUL});
    media_test::Stop(device);
    media_test::Close(device);

    const media_test::Sound heard = media_test::FromFirstSound(capture.Finish());
    ASSERT_GE(heard.samples.size(), row.heard.size());
    EXPECT_TRUE(std::equal(row.heard.begin(), row.heard.end(), heard.samples.begin()))
        << "the file's own samples, from its first frame";
    EXPECT_TRUE(std::all_of(heard.samples.begin() + static_cast<std::ptrdiff_t>(row.heard.size()), heard.samples.end(),
                            [](float s) { return s == 0.0f; }))
        << "nothing after the file's last frame";
}

INSTANTIATE_TEST_SUITE_P(Files, MalformedWaves, testing::ValuesIn(Rows()),
                         [](const testing::TestParamInfo<Row>& info) { return info.param.name; });

}  // namespace
}  // namespace robustness
