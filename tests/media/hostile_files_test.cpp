// Valid wave files with hostile values, made byte by byte: rates of a hertz
// or two, whose every frame becomes tens of thousands at the output, and
// float files holding NaN, infinities and 1e30, which a resampler turns
// into a burst of full-scale noise. Each is played through the media layer
// as the play device plays it, or converted on a play's own road.
#include "platform/media/decode_range.h"
#include "tests/media/mci_calls.h"
#include "tests/media/wave_fixtures.h"
#include "tests/robustness/wave_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace media_test {
namespace {

using namespace wave_bytes;

// The file of the report: 8 channels, 4,096 frames, 65 KB of 16-bit samples.
std::string LowRateFile(std::uint32_t rate) { return PcmWave16(Samples16(4096, 8, 3), 8, rate); }

class LowRates : public testing::TestWithParam<std::uint32_t> {};

// Each input frame at 1 Hz is 44,100 output frames: a block of the decoder
// is 90 million of them. They must come a bounded piece at a time, and a
// stop between two pieces must end the conversion there.
TEST_P(LowRates, ConvertInBoundedPiecesThatAStopEnds) {
    Scratch scratch;
    WriteBytes(scratch.Path("slow.wav"), LowRateFile(GetParam()));
    auto file = media::WaveFile::Open(scratch.Path("slow.wav").c_str());
    ASSERT_TRUE(file.ok());
    const media::FrameFormat out{44100, 2};
    auto converter = media::Converter::Create(file.value()->format(), out, file.value()->frames());
    ASSERT_TRUE(converter.ok());
    int pieces = 0;
    std::size_t largest = 0;
    auto take = [&](const float*, std::size_t count) {
        largest = std::max(largest, count);
        return ++pieces < 100;
    };
    EXPECT_EQ(media::DecodeRange(*file.value(), *converter.value(), file.value()->frames(), take),
              media::DecodeEnd::Stopped);
    EXPECT_EQ(pieces, 100) << "nothing is handed on after the stop";
    EXPECT_LE(largest, media::Converter::piece_frames);
}

// Played as a user plays it: it sounds, Stop silences it with its notice
// aborted, and the output goes on to play the next file to its end.
TEST_P(LowRates, PlayUntilStoppedAndLeaveTheOutputWorking) {
    Scratch scratch;
    WriteBytes(scratch.Path("slow.wav"), LowRateFile(GetParam()));
    const std::vector<std::int16_t> next = Samples16(4410, 2, 4);
    WriteBytes(scratch.Path("next.wav"), PcmWave16(next, 2, 44100));
    media_testing::PulledOutput output(2);
    media_testing::NoticeRecorder notices;
    MCIDEVICEID device = Open(scratch.Path("slow.wav"));
    ASSERT_NE(device, 0u);
    ASSERT_EQ(SetSamples(device), 0u);
    ASSERT_EQ(PlayNotify(device), 0u);
    // A second of the output: tens of the decoder's pieces.
    const std::size_t second = static_cast<std::size_t>(output.format().rate) * 2;
    ASSERT_TRUE(output.PullUntil([&] { return output.samples().size() >= second; })) << "the file is heard";
    EXPECT_EQ(Stop(device), 0u);
    EXPECT_EQ(Close(device), 0u);
    ASSERT_EQ(notices.notices().size(), 1u);
    EXPECT_EQ(notices.notices()[0].code, static_cast<WPARAM>(MCI_NOTIFY_ABORTED));
    const std::size_t before = output.samples().size();
    ASSERT_TRUE(PlayQueue({scratch.Path("next.wav")}, notices, output));
    ASSERT_TRUE(output.PullUntilIdle());
    EXPECT_EQ(notices.notices()[1].code, static_cast<WPARAM>(MCI_NOTIFY_SUCCESSFUL));
    const std::vector<float> samples = output.samples();
    const std::vector<float> expected = Heard16(next, 2, 2);
    auto start = std::find(samples.begin() + static_cast<std::ptrdiff_t>(before), samples.end(), expected[0]);
    ASSERT_GE(samples.end() - start, static_cast<std::ptrdiff_t>(expected.size()));
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), start)) << "the next file plays whole";
}

INSTANTIATE_TEST_SUITE_P(Rates, LowRates, testing::Values(1u, 2u),
                         [](const testing::TestParamInfo<std::uint32_t>& info) {
                             return std::to_string(info.param) + "Hz";
                         });

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr std::uint32_t kFloatRate = 22050;  // below the output's, so that the resampler runs
constexpr std::size_t kFloatFrames = 2205;

struct FloatRow {
    const char* name;
    std::vector<float> samples;  // mono
    bool as_double = false;
};
void PrintTo(const FloatRow& row, std::ostream* out) { *out << row.name; }

std::vector<float> QuietTone(std::size_t frames) {
    std::vector<float> tone(frames);
    for (std::size_t f = 0; f < frames; ++f) tone[f] = 0.1f * static_cast<float>(std::sin(2 * M_PI * 441.0 * f / kFloatRate));
    return tone;
}

std::vector<float> With(std::vector<float> samples, std::initializer_list<std::pair<std::size_t, float>> values) {
    for (auto [at, value] : values) samples[at] = value;
    return samples;
}

std::vector<FloatRow> FloatRows() {
    const std::vector<float> silence(kFloatFrames, 0.0f);
    return {
        {"OneNaNInSilence", With(silence, {{1000, kNaN}})},
        {"InfinitiesInSilence", With(silence, {{500, kInf}, {1500, -kInf}})},
        {"AllNaN", std::vector<float>(kFloatFrames, kNaN)},
        {"NaNInAQuietTone", With(QuietTone(kFloatFrames), {{1000, kNaN}})},
        {"HugeValuesInAQuietTone", With(QuietTone(kFloatFrames), {{700, 1e30f}, {1400, -1e30f}})},
        {"NaNAndInfinityAsDoubles", With(QuietTone(kFloatFrames), {{600, kNaN}, {1200, kInf}}), true},
    };
}

// The loudest the file can rightly be heard: its largest number, held to full scale.
float OwnPeak(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples) {
        if (std::isfinite(s)) peak = std::max(peak, std::min(std::fabs(s), 1.0f));
    }
    return peak;
}

class NonFiniteSamples : public testing::TestWithParam<FloatRow> {};

// The resampler's filter rings a little over a sharp edge of the file's own
// (a quiet tone stepping to a held 1e30 and back), never by more than this.
constexpr float kRinging = 0.1f;

TEST_P(NonFiniteSamples, AreHeardAsSilenceOrFullScaleAndNothingLouderThanTheFile) {
    const FloatRow& row = GetParam();
    Scratch scratch;
    std::vector<double> doubles(row.samples.begin(), row.samples.end());
    WriteBytes(scratch.Path("x.wav"),
               row.as_double ? DoubleWave(doubles, 1, kFloatRate) : FloatWave(row.samples, 1, kFloatRate));
    media_testing::PulledOutput output(2);
    media_testing::NoticeRecorder notices;
    ASSERT_TRUE(PlayQueue({scratch.Path("x.wav")}, notices, output));
    ASSERT_TRUE(output.PullUntilIdle());
    Sound heard = Heard(output);
    ASSERT_NE(heard.rate, static_cast<int>(kFloatRate)) << "the file is resampled";
    const float peak = OwnPeak(row.samples);
    const float allowed = peak == 0 ? 0.0f : std::min(1.0f, peak + kRinging);
    float loudest = 0;
    for (float s : heard.samples) loudest = std::max(loudest, std::isnan(s) ? kInf : std::fabs(s));
    EXPECT_LE(loudest, allowed) << "the file's own peak is " << peak;
}

INSTANTIATE_TEST_SUITE_P(Files, NonFiniteSamples, testing::ValuesIn(FloatRows()),
                         [](const testing::TestParamInfo<FloatRow>& info) { return info.param.name; });

}  // namespace
}  // namespace media_test
