// An output that plays only sound and holds what it has been given until it
// is heard, as a sound server's stream does: what it is given has no
// silence in it, the notice goes by what has been heard rather than by what
// has been handed over, and a stop drops what it holds. The output is pulled
// by the test, which also says how much of what it holds has been heard.
#include "tests/media/mci_calls.h"
#include "tests/media/wave_fixtures.h"

#include <sndfile.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace media_test {
namespace {

using media_testing::NoticeRecorder;
using media_testing::PulledOutput;

constexpr int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
constexpr std::size_t kBuffer = 1024;
// 200 ms at 44.1 kHz: a sound server's hold of a stream.
constexpr std::size_t kHolds = 8820;

// Pulls a file of `frames`, which the output holds whole, in small steps
// until its end is within the handover of being heard (less the step the last
// fill looked ahead of), then waits for the decoder to post the notice that
// is due; false if it never comes. Pulling on regardless would race the
// decoder's thread: the test pulls far faster than a device plays. The steps
// are as many as it takes to hear the whole file, so that an output closed
// meanwhile, which is heard no further, ends them too.
bool PullUntilTheNoticeIsDue(PulledOutput& output, NoticeRecorder& notices, std::size_t frames) {
    const std::size_t handover = media_testing::HeardHandoverFrames();
    constexpr std::size_t kStep = 256;
    for (std::size_t step = 0; step <= frames / kStep && notices.notices().empty(); ++step) {
        output.Pull(kStep);
        if (frames - std::min(frames, output.heard()) + kStep <= handover) return notices.WaitFor(1, 10000);
    }
    return !notices.notices().empty();
}

TEST(HeldOutput, AQueueReachesItWholeWithNoSilenceBeforeBetweenOrAfter) {
    Scratch scratch;
    PulledOutput output(0, kBuffer, kHolds);
    NoticeRecorder notices;
    // One shorter than the output holds, one shorter than a buffer.
    const NoiseQueue queue = WriteNoiseQueue(scratch, {13230, 4410, 700, 8820});
    const std::vector<float>& expected = queue.samples;
    ASSERT_TRUE(PlayQueue(queue.files, notices, output));
    ASSERT_TRUE(output.PullUntilIdle());
    output.Pull(kHolds);
    EXPECT_EQ(output.held(), 0u);
    // Exactly the files' frames, one after another: the first fill put no
    // silence ahead of the first file, and the output was given none between
    // or after them.
    EXPECT_EQ(output.samples(), expected);
    EXPECT_EQ(output.heard(), expected.size() / 2);
}

TEST(HeldOutput, TheNoticeComesWhenTheEndIsAboutToBeHeardNotWhenItIsHandedOver) {
    Scratch scratch;
    PulledOutput output(0, kBuffer, kHolds);
    NoticeRecorder notices;
    // Less than the output holds: it has all of the file before any is heard.
    constexpr std::size_t kFrames = 6000;
    WriteWave(scratch.Path("a.wav"), kWav16, Noise16(44100, 2, kFrames, 3));
    MCIDEVICEID device = Open(scratch.Path("a.wav"));
    ASSERT_NE(device, 0u);
    ASSERT_EQ(SetSamples(device), 0u);
    ASSERT_EQ(PlayNotify(device), 0u);
    const std::size_t handover = media_testing::HeardHandoverFrames();
    EXPECT_GT(handover, kBuffer);
    EXPECT_LT(handover, kFrames);
    EXPECT_TRUE(output.AwaitHeld(kFrames));
    EXPECT_TRUE(PullUntilTheNoticeIsDue(output, notices, kFrames));
    EXPECT_TRUE(output.PullUntilIdle());
    EXPECT_EQ(Close(device), 0u);
    ASSERT_EQ(notices.notices().size(), 1u);
    const media_testing::Notice notice = notices.notices()[0];
    EXPECT_EQ(notice.code, static_cast<WPARAM>(MCI_NOTIFY_SUCCESSFUL));
    // Only once the end was within the handover of being heard, and before it had been.
    EXPECT_LE(kFrames - notice.heard, handover);
    EXPECT_GT(kFrames - notice.heard, 0u);
}

// The output took the whole file at once and holds it, unheard, while the
// play waits to be handed over. The output's keeper, which closes an output
// left idle, is woken meanwhile with a short idle time: it must take the
// output for busy, neither close it under the file's end nor drop the play
// from what the fills look at. Before, it did both: on a loaded machine the
// next file of a queue of short ones came 1.5 s late, the keeper's time.
TEST(HeldOutput, AFileTakenWholeButUnheardKeepsTheOutputBusyUntilItsNotice) {
    Scratch scratch;
    PulledOutput output(0, kBuffer, kHolds);
    NoticeRecorder notices;
    constexpr std::size_t kFrames = 6000;
    const Sound sound = Noise16(44100, 2, kFrames, 7);
    WriteWave(scratch.Path("a.wav"), kWav16, sound);
    MCIDEVICEID device = Open(scratch.Path("a.wav"));
    ASSERT_NE(device, 0u);
    ASSERT_EQ(SetSamples(device), 0u);
    ASSERT_EQ(PlayNotify(device), 0u);
    ASSERT_TRUE(output.AwaitHeld(kFrames));
    // A pull of nothing: a fill that finds the stream complete and empty.
    output.Pull(0);
    bool closed = false;
    {
        struct IdleTime {
            IdleTime() { media_testing::SetOutputIdleCloseMs(1); }
            ~IdleTime() { media_testing::SetOutputIdleCloseMs(1500); }
        } short_idle;
        // The keeper, wrong, closes the output within a few of its 1 ms turns;
        // a tenth of a second is dozens of them.
        for (int turn = 0; turn < 100 && !closed; ++turn) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            closed = !output.open();
        }
    }
    // Its usual idle time from here on: once the notice has handed the play
    // over, an output idle for 1 ms may close with the end it holds unheard
    // (the test pulls the rest after the notice, on its own time).
    EXPECT_FALSE(closed) << "the output closed with the file's end unheard";
    EXPECT_TRUE(PullUntilTheNoticeIsDue(output, notices, kFrames));
    ASSERT_EQ(notices.notices().size(), 1u) << "no notice as the end came near";
    EXPECT_EQ(notices.notices()[0].code, static_cast<WPARAM>(MCI_NOTIFY_SUCCESSFUL));
    EXPECT_LE(kFrames - notices.notices()[0].heard, media_testing::HeardHandoverFrames());
    output.Pull(kHolds);
    EXPECT_EQ(output.heard(), kFrames);
    EXPECT_EQ(output.samples(), std::vector<float>(sound.samples.begin(), sound.samples.end()));
    EXPECT_EQ(output.opens(), 1);
    EXPECT_EQ(Close(device), 0u);
}

TEST(HeldOutput, AStopDropsWhatTheOutputHoldsSoNothingMoreIsHeard) {
    Scratch scratch;
    PulledOutput output(0, kBuffer, kHolds);
    Sound sound = Noise16(44100, 2, 44100, 5);
    WriteWave(scratch.Path("long.wav"), kWav16, sound);
    MCIDEVICEID device = Open(scratch.Path("long.wav"));
    ASSERT_NE(device, 0u);
    ASSERT_EQ(SetSamples(device), 0u);
    ASSERT_EQ(PlayNotify(device), 0u);
    EXPECT_TRUE(output.PullUntil([&] { return output.heard() >= 4410; }));
    EXPECT_TRUE(output.AwaitHeld(kHolds - kBuffer));
    const std::size_t heard = output.heard();
    EXPECT_EQ(Stop(device), 0u);
    EXPECT_EQ(output.flushes(), 1);
    EXPECT_EQ(output.held(), 0u);
    output.Pull(kHolds);
    EXPECT_EQ(Close(device), 0u);
    // What was heard before the stop, and nothing after it.
    EXPECT_EQ(output.heard(), heard);
    const std::vector<float> samples = output.samples();
    EXPECT_EQ(samples, std::vector<float>(sound.samples.begin(), sound.samples.begin() + static_cast<long>(heard * 2)));
}

}  // namespace
}  // namespace media_test
