// What reaches the sound output, pulled from it by the test: whole files, in
// order, with nothing between them, and nothing after a stop.
#include "tests/media/mci_calls.h"
#include "tests/media/wave_fixtures.h"

#include <sndfile.h>

#include <gtest/gtest.h>

#include <cmath>

namespace media_test {
namespace {

using media_testing::PulledOutput;

constexpr int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;

// The first index where the capture departs from expected, or -1 when it
// starts with exactly the expected samples.
long FirstDifference(const std::vector<float>& expected, const std::vector<float>& capture) {
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (i >= capture.size() || capture[i] != expected[i]) return static_cast<long>(i);
    }
    return -1;
}

bool SilentFrom(const std::vector<float>& capture, std::size_t index) {
    for (std::size_t i = index; i < capture.size(); ++i) {
        if (capture[i] != 0.0f) return false;
    }
    return true;
}

TEST(OutputSamples, ThreeFilesOfAQueueFollowEachOtherWithNothingBetween) {
    Scratch scratch;
    PulledOutput output;
    media_testing::NoticeRecorder notices;
    const NoiseQueue queue = WriteNoiseQueue(scratch, {13230, 4410, 8820});
    const std::vector<float>& expected = queue.samples;
    ASSERT_TRUE(PlayQueue(queue.files, notices, output));
    ASSERT_TRUE(output.PullUntilIdle());
    output.Pull(1024);
    Sound heard = Heard(output);
    ASSERT_EQ(heard.rate, 44100);
    ASSERT_EQ(heard.channels, 2);
    EXPECT_EQ(FirstDifference(expected, heard.samples), -1);
    EXPECT_TRUE(SilentFrom(heard.samples, expected.size()));
}

TEST(OutputSamples, StopSilencesTheFileAtOnce) {
    Scratch scratch;
    PulledOutput output;
    Sound sound = Noise16(44100, 2, 44100, 7);
    WriteWave(scratch.Path("long.wav"), kWav16, sound);
    MCIDEVICEID device = Open(scratch.Path("long.wav"));
    ASSERT_NE(device, 0u);
    ASSERT_EQ(SetSamples(device), 0u);
    ASSERT_EQ(PlayNotify(device), 0u);
    constexpr std::size_t kBeforeStop = 13230;  // 300 ms
    ASSERT_TRUE(output.PullUntil([&] { return output.samples().size() >= kBeforeStop * 2; }));
    const std::size_t before = output.samples().size();
    EXPECT_EQ(Stop(device), 0u);
    // The output keeps playing, and from the stop on it plays silence.
    output.Pull(4096);
    EXPECT_EQ(Close(device), 0u);
    Sound heard = Heard(output);
    // Exactly the part of the file pulled before the stop was heard, then silence only.
    EXPECT_EQ(FirstDifference(sound.samples, heard.samples), static_cast<long>(before));
    EXPECT_TRUE(SilentFrom(heard.samples, before));
    EXPECT_EQ(heard.samples.size(), before + 4096 * 2);
}

TEST(OutputSamples, AFileFinishedBeforeTheStopPlaysOutItsTail) {
    Scratch scratch;
    PulledOutput output;
    media_testing::NoticeRecorder notices;
    Sound sound = Noise16(44100, 2, 8820, 9);
    WriteWave(scratch.Path("short.wav"), kWav16, sound);
    // The notice comes while the last buffers are still to play; the stop and close after it let them.
    ASSERT_TRUE(PlayQueue({scratch.Path("short.wav")}, notices, output));
    EXPECT_LT(output.samples().size(), sound.samples.size());
    ASSERT_TRUE(output.PullUntilIdle());
    Sound heard = Heard(output);
    EXPECT_EQ(FirstDifference(sound.samples, heard.samples), -1);
    EXPECT_EQ(heard.samples.size(), sound.samples.size());
}

// A signal to noise ratio of the capture against the ideal tone, leaving out
// 20 ms at each end where the resampler's filter rings against the tone's
// abrupt start and end.
double ToneSnrDb(const Sound& heard, std::size_t frames, double hertz) {
    const std::size_t edge = static_cast<std::size_t>(heard.rate / 50);
    double signal = 0;
    double noise = 0;
    for (std::size_t f = edge; f + edge < frames; ++f) {
        double ideal = 0.5 * std::cos(2 * M_PI * hertz * static_cast<double>(f) / heard.rate);
        for (int c = 0; c < heard.channels; ++c) {
            double got = heard.samples[f * static_cast<std::size_t>(heard.channels) + static_cast<std::size_t>(c)];
            signal += ideal * ideal;
            noise += (got - ideal) * (got - ideal);
        }
    }
    return 10 * std::log10(signal / noise);
}

struct ResampleCase {
    const char* name;
    int rate;
    std::size_t frames;
};
void PrintTo(const ResampleCase& c, std::ostream* out) { *out << c.name; }

class Resampling : public testing::TestWithParam<ResampleCase> {};

// The output runs at 44.1 kHz here: the first file opens it at its rate, and
// a file below that rate opens it at 44.1 kHz.
TEST_P(Resampling, KeepsAToneCleanAndItsLengthExact) {
    const ResampleCase& c = GetParam();
    Scratch scratch;
    PulledOutput output;
    media_testing::NoticeRecorder notices;
    Sound opener = Noise16(44100, 2, 4410, 3);
    Sound tone = Tone(c.rate, 2, c.frames, 997.0);
    WriteWave(scratch.Path("opener.wav"), kWav16, opener);
    WriteWave(scratch.Path("tone.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, tone);
    ASSERT_TRUE(PlayQueue({scratch.Path("opener.wav"), scratch.Path("tone.wav")}, notices, output));
    ASSERT_TRUE(output.PullUntilIdle());
    output.Pull(1024);
    Sound heard = Heard(output);
    ASSERT_EQ(heard.rate, 44100);
    ASSERT_EQ(FirstDifference(opener.samples, heard.samples), -1);

    // The tone starts on the frame after the opener's last, and lasts exactly
    // its length at the output's rate.
    heard.samples.erase(heard.samples.begin(), heard.samples.begin() + static_cast<std::ptrdiff_t>(opener.samples.size()));
    const std::size_t length = static_cast<std::size_t>(std::llround(c.frames * 44100.0 / c.rate));
    ASSERT_GE(heard.frames(), length);
    EXPECT_NE(heard.samples[0], 0.0f);
    EXPECT_NE(heard.samples[(length - 1) * 2], 0.0f);
    EXPECT_TRUE(SilentFrom(heard.samples, length * 2));
    EXPECT_GE(ToneSnrDb(heard, length, 997.0), 60.0);
}

INSTANTIATE_TEST_SUITE_P(Rates, Resampling,
                         testing::Values(ResampleCase{"from48000", 48000, 14400},
                                         ResampleCase{"from48000ToAFractionOfAFrame", 48000, 12345},
                                         ResampleCase{"from11025", 11025, 3308},
                                         ResampleCase{"from22050Odd", 22050, 6615}),
                         [](const testing::TestParamInfo<ResampleCase>& info) { return info.param.name; });

}  // namespace
}  // namespace media_test
