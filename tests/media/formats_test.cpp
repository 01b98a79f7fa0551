// Every kind of wave file the device takes plays exactly its own frames, as
// libsndfile decodes them; ADPCM ends at its fact chunk's count, not at the
// end of its last block.
#include "tests/media/mci_calls.h"
#include "tests/media/wave_fixtures.h"

#include <sndfile.h>

#include <gtest/gtest.h>

namespace media_test {
namespace {

struct FormatCase {
    const char* name;
    int format;
    int channels;
    const char* extension;
};
void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.name; }

class Formats : public testing::TestWithParam<FormatCase> {};

// 2,205 frames is no whole number of ADPCM blocks at either encoding's block size.
constexpr std::size_t kFrames = 11025 + 2205;

TEST_P(Formats, PlaysExactlyTheFramesOfTheFile) {
    const FormatCase& c = GetParam();
    Scratch scratch;
    DiskCapture capture(scratch);
    media_testing::NoticeRecorder notices;
    const auto file = scratch.Path(std::string("sound") + c.extension);
    WriteWave(file, c.format, Noise16(44100, c.channels, kFrames, 5));
    Sound expected = Decode(file, kFrames);
    ASSERT_EQ(expected.frames(), kFrames);

    MCI_OPEN_PARMS open{};
    std::string element = file.string();
    open.lpstrDeviceType = "waveaudio";
    open.lpstrElementName = element.c_str();
    ASSERT_EQ(mciSendCommandA(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_OPEN_TYPE | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&open)), 0u);
    ASSERT_EQ(PlayNotify(open.wDeviceID), 0u);
    ASSERT_TRUE(notices.WaitFor(1, 5000));
    EXPECT_EQ(notices.notices()[0].code, MCI_NOTIFY_SUCCESSFUL);
    Close(open.wDeviceID);

    Sound heard = FromFirstSound(capture.Finish());
    Sound want = c.channels == 1 ? Spread(expected, heard.channels) : expected;
    ASSERT_EQ(heard.channels, want.channels);
    ASSERT_GE(heard.samples.size(), want.samples.size());
    std::vector<float> played(heard.samples.begin(), heard.samples.begin() + static_cast<std::ptrdiff_t>(want.samples.size()));
    EXPECT_EQ(played, want.samples);
    // Nothing after the file's own frames: no block padding, no click.
    bool silent_after = std::all_of(heard.samples.begin() + static_cast<std::ptrdiff_t>(want.samples.size()),
                                    heard.samples.end(), [](float s) { return s == 0.0f; });
    EXPECT_TRUE(silent_after);
}

INSTANTIATE_TEST_SUITE_P(
    WaveFiles, Formats,
    testing::Values(FormatCase{"Pcm8", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 2, ".wav"},
                    FormatCase{"Pcm16Mono", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, ".wav"},
                    FormatCase{"Pcm24", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, ".wav"},
                    FormatCase{"Pcm32", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 2, ".wav"},
                    FormatCase{"Float32", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, ".wav"},
                    FormatCase{"Float64", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 2, ".wav"},
                    FormatCase{"MuLaw", SF_FORMAT_WAV | SF_FORMAT_ULAW, 1, ".wav"},
                    FormatCase{"ALaw", SF_FORMAT_WAV | SF_FORMAT_ALAW, 2, ".wav"},
                    FormatCase{"ImaAdpcm", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 2, ".wav"},
                    FormatCase{"MsAdpcmMono", SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM, 1, ".wav"},
                    FormatCase{"Extensible24", SF_FORMAT_WAVEX | SF_FORMAT_PCM_24, 2, ".wav"},
                    FormatCase{"ExtensibleSixChannels", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 6, ".wav"},
                    FormatCase{"Rf64", SF_FORMAT_RF64 | SF_FORMAT_PCM_16, 2, ".wav"},
                    FormatCase{"Wave64", SF_FORMAT_W64 | SF_FORMAT_FLOAT, 2, ".w64"},
                    FormatCase{"Wave64ImaAdpcm", SF_FORMAT_W64 | SF_FORMAT_IMA_ADPCM, 1, ".w64"}),
    [](const testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

}  // namespace
}  // namespace media_test
