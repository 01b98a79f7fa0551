// Every channel layout sounds right: a file whose tone visits each of its
// channels in turn, made byte by byte with or without a channel mask, is
// converted for a stereo output (as after a stereo file) and for an output of
// its own channel count (as when it opens the output alone), and the level
// in every output channel is checked against the table to a tenth of a dB.
// Then the same files played through the media layer, after a stereo file
// and alone, into an output the test pulls from.
#include "platform/media/decode_range.h"
#include "tests/media/mci_calls.h"
#include "tests/media/wave_fixtures.h"
#include "tests/robustness/wave_bytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace media_test {
namespace {

using namespace wave_bytes;
using Gains = std::vector<std::vector<double>>;  // per file channel, the gain into each output channel

constexpr double h = 0.70710678118654752;  // -3 dB
constexpr double kAmplitude = 0.5;
constexpr double kHertz = 1000.0;
constexpr double kSlotSeconds = 0.1;
// Left out at each end of a slot, where the resampler rings as the tone moves on.
constexpr double kEdgeSeconds = 0.01;

struct Layout {
    const char* name;
    int channels;
    std::optional<std::uint32_t> mask;  // none: WAVE_FORMAT_PCM, which has no mask
    int rate;
    Gains to_stereo;
    int own_output_channels;
    Gains to_own;
};
void PrintTo(const Layout& l, std::ostream* out) { *out << l.name; }

// Each row's gains follow from the mix: centre and surrounds at -3 dB into
// their sides, the low-frequency channel left out, all scaled by k so that
// the loudest output channel's gains add up to 1.
std::vector<Layout> Layouts() {
    const double k1 = 1 / (1 + h);      // one -3 dB channel joins each side
    const double k2 = 1 / (1 + 2 * h);  // two do
    const double k3 = 1 / (1 + 3 * h);  // three do
    const Gains stereo = {{1, 0}, {0, 1}};
    auto identity = [](int n) {
        Gains g(static_cast<std::size_t>(n), std::vector<double>(static_cast<std::size_t>(n), 0.0));
        for (int i = 0; i < n; ++i) g[static_cast<std::size_t>(i)][static_cast<std::size_t>(i)] = 1;
        return g;
    };
    const Gains five_one_to_stereo = {{k2, 0}, {0, k2}, {h * k2, h * k2}, {0, 0}, {h * k2, 0}, {0, h * k2}};
    const Gains seven_one_to_stereo = {{k3, 0},     {0, k3},     {h * k3, h * k3}, {0, 0},
                                       {h * k3, 0}, {0, h * k3}, {h * k3, 0},      {0, h * k3}};
    return {
        {"Mono", 1, std::nullopt, 48000, {{1, 1}}, 2, {{1, 1}}},
        {"Stereo", 2, std::nullopt, 48000, stereo, 2, stereo},
        // The output of three channels is FL FR LFE: the centre folds into the sides there too.
        {"ThreePointZero", 3, 0x7, 48000, {{k1, 0}, {0, k1}, {h * k1, h * k1}}, 3,
         {{k1, 0, 0}, {0, k1, 0}, {h * k1, h * k1, 0}}},
        {"Quad", 4, 0x33, 48000, {{k1, 0}, {0, k1}, {h * k1, 0}, {0, h * k1}}, 4, identity(4)},
        // The output of five channels is FL FR LFE BL BR.
        {"FivePointZero", 5, 0x37, 48000, {{k2, 0}, {0, k2}, {h * k2, h * k2}, {h * k2, 0}, {0, h * k2}}, 5,
         {{k1, 0, 0, 0, 0}, {0, k1, 0, 0, 0}, {h * k1, h * k1, 0, 0, 0}, {0, 0, 0, k1, 0}, {0, 0, 0, 0, k1}}},
        // The output of six is FL FR FC LFE SL SR: the file's back pair plays there.
        {"FivePointOne", 6, 0x3F, 48000, five_one_to_stereo, 6, identity(6)},
        {"SevenPointOneAt192k", 8, 0x63F, 192000, seven_one_to_stereo, 8, identity(8)},
        {"EightChannelsWithoutAMask", 8, std::nullopt, 48000, seven_one_to_stereo, 8, identity(8)},
        {"SixChannelsMaskNamingTwo", 6, 0x3, 48000, five_one_to_stereo, 6, identity(6)},
        // FL FR BL BR named; the two channels left over take 5.1's free places, FC and LFE.
        {"SixChannelsMaskNamingFour", 6, 0x33, 48000,
         {{k2, 0}, {0, k2}, {h * k2, 0}, {0, h * k2}, {h * k2, h * k2}, {0, 0}},
         6,
         {{1, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}, {0, 0, 0, 0, 1, 0}, {0, 0, 0, 0, 0, 1}, {0, 0, 1, 0, 0, 0},
          {0, 0, 0, 1, 0, 0}}},
        // Six positions named for four channels: the first four hold, FL FR FC LFE.
        {"FourChannelsMaskNamingSix", 4, 0x3F, 48000, {{k1, 0}, {0, k1}, {h * k1, h * k1}, {0, 0}}, 4,
         {{k1, 0, 0, 0}, {0, k1, 0, 0}, {h * k1, h * k1, 0, 0}, {0, 0, 0, 0}}},
    };
}

std::size_t SlotFrames(int rate) { return static_cast<std::size_t>(rate * kSlotSeconds); }

// The tone in channel 0 for a slot, then in channel 1, and so on; every
// other channel silent. amplitude 1 puts it in every channel at once.
std::string ToneFile(const Layout& l, double amplitude = kAmplitude, bool everywhere = false) {
    const auto channels = static_cast<std::size_t>(l.channels);
    const std::size_t slot = SlotFrames(l.rate);
    const std::size_t slots = everywhere ? 1 : channels;
    std::vector<std::int16_t> samples(slot * slots * channels, 0);
    for (std::size_t s = 0; s < slots; ++s) {
        for (std::size_t f = 0; f < slot; ++f) {
            double v = amplitude * std::cos(2 * M_PI * kHertz * static_cast<double>(f) / l.rate);
            auto sample = static_cast<std::int16_t>(std::lround(v * 32767));
            for (std::size_t c = 0; c < channels; ++c) {
                if (everywhere || c == s) samples[(s * slot + f) * channels + c] = sample;
            }
        }
    }
    auto channel_count = static_cast<unsigned>(l.channels);
    std::string format = l.mask ? ExtensibleFormat(channel_count, static_cast<std::uint32_t>(l.rate), 16, *l.mask, PcmGuid())
                              : PcmFormat(channel_count, static_cast<std::uint32_t>(l.rate), 16);
    return Riff(Chunk("fmt ", format) + Chunk("data", Bytes16(samples)));
}

// The file decoded and converted as a play's decoder does it.
Sound Convert(const std::filesystem::path& path, int out_rate, int out_channels) {
    auto file = media::WaveFile::Open(path.c_str());
    EXPECT_TRUE(file.ok());
    if (!file.ok()) return {};
    media::FrameFormat out{out_rate, out_channels};
    auto converter = media::Converter::Create(file.value()->format(), out, file.value()->frames());
    EXPECT_TRUE(converter.ok());
    if (!converter.ok()) return {};
    Sound sound{out_rate, out_channels, {}};
    auto take = [&](const float* frames, std::size_t count) {
        sound.samples.insert(sound.samples.end(), frames, frames + count * static_cast<std::size_t>(out_channels));
        return true;
    };
    EXPECT_EQ(media::DecodeRange(*file.value(), *converter.value(), file.value()->frames(), take),
              media::DecodeEnd::Complete);
    return sound;
}

// The peak of a steady tone in one channel over [from, from + frames), from
// its mean square, in dB relative to kAmplitude; -inf for silence.
double LevelDb(const Sound& sound, std::size_t from, std::size_t frames, int channel, double amplitude) {
    double sum = 0;
    for (std::size_t f = from; f < from + frames; ++f) {
        double s = sound.samples[f * static_cast<std::size_t>(sound.channels) + static_cast<std::size_t>(channel)];
        sum += s * s;
    }
    return 20 * std::log10(std::sqrt(2 * sum / static_cast<double>(frames)) / amplitude);
}

// Checks every slot of a converted tone file, which starts at frame 0 of sound, against gains.
void ExpectLevels(const Sound& sound, const Gains& gains) {
    ASSERT_EQ(static_cast<std::size_t>(sound.channels), gains[0].size());
    const std::size_t slot = SlotFrames(sound.rate);
    const auto edge = static_cast<std::size_t>(sound.rate * kEdgeSeconds);
    ASSERT_GE(sound.frames(), slot * gains.size());
    for (std::size_t c = 0; c < gains.size(); ++c) {
        for (std::size_t o = 0; o < gains[c].size(); ++o) {
            double level = LevelDb(sound, c * slot + edge, slot - 2 * edge, static_cast<int>(o), kAmplitude);
            SCOPED_TRACE("tone in file channel " + std::to_string(c) + ", output channel " + std::to_string(o));
            if (gains[c][o] == 0) {
                EXPECT_LT(level, -90.0);
            } else {
                EXPECT_NEAR(level, 20 * std::log10(gains[c][o]), 0.1);
            }
        }
    }
}

class ChannelLayouts : public testing::TestWithParam<Layout> {};

TEST_P(ChannelLayouts, GiveEachOutputChannelItsLevelForAStereoOutputAndTheFilesOwn) {
    const Layout& l = GetParam();
    Scratch scratch;
    WriteBytes(scratch.Path("tone.wav"), ToneFile(l));
    {
        SCOPED_TRACE("a stereo output");
        ExpectLevels(Convert(scratch.Path("tone.wav"), 48000, 2), l.to_stereo);
    }
    {
        SCOPED_TRACE("an output of the file's own count");
        ExpectLevels(Convert(scratch.Path("tone.wav"), 48000, l.own_output_channels), l.to_own);
    }
}

// A file at full scale in every channel at once adds up, in each output
// channel, to at most full scale: the mix is scaled, never clipped.
TEST_P(ChannelLayouts, AFileAtFullScaleInEveryChannelDoesNotClip) {
    const Layout& l = GetParam();
    Scratch scratch;
    WriteBytes(scratch.Path("full.wav"), ToneFile(l, 1.0, true));
    for (int out_channels : {2, l.own_output_channels}) {
        const Gains& gains = out_channels == 2 ? l.to_stereo : l.to_own;
        Sound sound = Convert(scratch.Path("full.wav"), 48000, out_channels);
        const std::size_t slot = SlotFrames(48000);
        const auto edge = static_cast<std::size_t>(48000 * kEdgeSeconds);
        ASSERT_GE(sound.frames(), slot);
        for (int o = 0; o < out_channels; ++o) {
            double sum = 0;
            for (const auto& row : gains) sum += row[static_cast<std::size_t>(o)];
            if (sum == 0) continue;
            SCOPED_TRACE(std::to_string(out_channels) + " output channels, channel " + std::to_string(o));
            EXPECT_LE(sum, 1.0 + 1e-9);
            // A clipped tone would measure louder than the sum of its gains.
            EXPECT_NEAR(LevelDb(sound, edge, slot - 2 * edge, o, 1.0), 20 * std::log10(sum), 0.1);
        }
    }
}

// Through the media layer, into an output the test pulls from: on a sink
// that reports two channels the output opens with those, whatever the file;
// on one that does not say, it takes the first file's, so that after a
// stereo file it stays at two. Either way each output channel carries the
// level the table gives for an output of that many channels.
TEST_P(ChannelLayouts, SoundAsTheOutputsChannelsGiveAfterAStereoFileAndAlone) {
    const Layout& l = GetParam();
    Scratch scratch;
    WriteBytes(scratch.Path("tone.wav"), ToneFile(l));
    const std::vector<std::int16_t> opener = Samples16(4800, 2, 5);
    WriteBytes(scratch.Path("opener.wav"), PcmWave16(opener, 2, 48000));
    for (int sink_channels : {2, 0}) {
        for (bool after_stereo : {true, false}) {
            SCOPED_TRACE(std::string(after_stereo ? "after a stereo file" : "alone") + ", a sink of " +
                         (sink_channels ? "two channels" : "no stated layout"));
            media_testing::PulledOutput output(sink_channels);
            media_testing::NoticeRecorder notices;
            std::vector<std::filesystem::path> queue = {scratch.Path("tone.wav")};
            if (after_stereo) queue.insert(queue.begin(), scratch.Path("opener.wav"));
            ASSERT_TRUE(PlayQueue(queue, notices, output));
            ASSERT_TRUE(output.PullUntilIdle());
            Sound heard = FromFirstSound(Heard(output));
            const int expected_channels = sink_channels ? sink_channels : after_stereo ? 2 : l.own_output_channels;
            ASSERT_EQ(heard.channels, expected_channels);
            if (after_stereo) {
                ASSERT_GE(heard.frames(), 4800u);
                heard.samples.erase(heard.samples.begin(), heard.samples.begin() + 4800 * 2);
            }
            ExpectLevels(heard, heard.channels == 2 ? l.to_stereo : l.to_own);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ChannelLayouts, testing::ValuesIn(Layouts()),
                         [](const testing::TestParamInfo<Layout>& info) { return info.param.name; });

// Up-mixing: a file with fewer channels than the output plays in front, left
// and right; the other channels stay silent.
TEST(ChannelUpMix, StereoAndMonoPlayInFrontOfAFivePointOneOutput) {
    Scratch scratch;
    const Layout stereo = Layouts()[1];
    const Layout mono = Layouts()[0];
    WriteBytes(scratch.Path("stereo.wav"), ToneFile(stereo));
    WriteBytes(scratch.Path("mono.wav"), ToneFile(mono));
    ExpectLevels(Convert(scratch.Path("stereo.wav"), 48000, 6), {{1, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}});
    ExpectLevels(Convert(scratch.Path("mono.wav"), 48000, 6), {{1, 1, 0, 0, 0, 0}});
}

// A sound output of one channel takes the two sides equally, and a mono file whole.
TEST(ChannelDownMix, AOneChannelOutputTakesBothSidesEqually) {
    Scratch scratch;
    WriteBytes(scratch.Path("stereo.wav"), ToneFile(Layouts()[1]));
    WriteBytes(scratch.Path("mono.wav"), ToneFile(Layouts()[0]));
    ExpectLevels(Convert(scratch.Path("stereo.wav"), 48000, 1), {{0.5}, {0.5}});
    ExpectLevels(Convert(scratch.Path("mono.wav"), 48000, 1), {{1}});
}

}  // namespace
}  // namespace media_test
