// The notice contract the play queue stands on: exactly one notice for each
// play with MCI_NOTIFY, and none once a stop or close has returned. The
// output is one the test pulls from, so each case is exact and takes no time.
#include "tests/media/mci_calls.h"
#include "tests/media/wave_fixtures.h"

#include <sndfile.h>

#include <gtest/gtest.h>

namespace media_test {
namespace {

using media_testing::NoticeRecorder;
using media_testing::PulledOutput;

// A 500 ms file, so that a stop 50 ms in comes long before the file has been
// handed over.
constexpr std::size_t kFrames = 22050;
constexpr std::size_t kFiftyMs = 2205;

struct NoticeCase {
    const char* name;
    // Runs after the device is open with its time format set.
    void (*act)(MCIDEVICEID device, const NoticeRecorder& notices, PulledOutput& output);
    std::vector<WPARAM> expected;
};
void PrintTo(const NoticeCase& c, std::ostream* out) { *out << c.name; }

class NoticeContract : public testing::TestWithParam<NoticeCase> {};

TEST_P(NoticeContract, PostsExactlyTheExpectedNotices) {
    const NoticeCase& c = GetParam();
    Scratch scratch;
    PulledOutput output;
    NoticeRecorder notices;
    WriteWave(scratch.Path("a.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, Noise16(44100, 2, kFrames, 1));
    MCIDEVICEID device = Open(scratch.Path("a.wav"));
    ASSERT_NE(device, 0u);
    ASSERT_EQ(SetSamples(device), 0u);
    c.act(device, notices, output);
    // Whatever still plays, plays to its end; then the device goes.
    ASSERT_TRUE(output.PullUntilIdle());
    Close(device);
    std::vector<WPARAM> codes;
    for (const auto& notice : notices.notices()) {
        codes.push_back(notice.code);
        EXPECT_EQ(notice.window, FakeWindow());
        EXPECT_EQ(notice.device, static_cast<LPARAM>(device));
    }
    EXPECT_EQ(codes, c.expected);
    EXPECT_EQ(media_testing::OpenDeviceCount(), 0);
}

bool HasNotices(const NoticeRecorder& n, std::size_t count) { return n.notices().size() >= count; }

const NoticeCase kNoticeCases[] = {
    {"PlayedToItsEnd", [](MCIDEVICEID d, const NoticeRecorder& n, PulledOutput& o) {
         ASSERT_EQ(PlayNotify(d), 0u);
         EXPECT_TRUE(n.notices().empty());
         ASSERT_TRUE(o.PullUntil([&] { return HasNotices(n, 1); }));
     }, {MCI_NOTIFY_SUCCESSFUL}},
    {"StoppedWhilePlaying", [](MCIDEVICEID d, const NoticeRecorder& n, PulledOutput& o) {
         ASSERT_EQ(PlayNotify(d), 0u);
         o.Pull(kFiftyMs);
         ASSERT_EQ(Stop(d), 0u);
         // Posted by the stop itself, so that nothing comes after it returned.
         EXPECT_EQ(n.notices().size(), 1u);
     }, {MCI_NOTIFY_ABORTED}},
    {"ClosedWhilePlaying", [](MCIDEVICEID d, const NoticeRecorder& n, PulledOutput& o) {
         ASSERT_EQ(PlayNotify(d), 0u);
         o.Pull(kFiftyMs);
         ASSERT_EQ(Close(d), 0u);
         EXPECT_EQ(n.notices().size(), 1u);
     }, {MCI_NOTIFY_ABORTED}},
    {"StoppedAfterItsEnd", [](MCIDEVICEID d, const NoticeRecorder& n, PulledOutput& o) {
         ASSERT_EQ(PlayNotify(d), 0u);
         ASSERT_TRUE(o.PullUntil([&] { return HasNotices(n, 1); }));
         EXPECT_EQ(Stop(d), 0u);
     }, {MCI_NOTIFY_SUCCESSFUL}},
    {"StoppedTwice", [](MCIDEVICEID d, const NoticeRecorder&, PulledOutput&) {
         ASSERT_EQ(PlayNotify(d), 0u);
         EXPECT_EQ(Stop(d), 0u);
         EXPECT_EQ(Stop(d), 0u);
     }, {MCI_NOTIFY_ABORTED}},
    {"PlayedAgainWhilePlaying", [](MCIDEVICEID d, const NoticeRecorder& n, PulledOutput& o) {
         ASSERT_EQ(PlayNotify(d), 0u);
         o.Pull(kFiftyMs);
         MCI_PLAY_PARMS play{reinterpret_cast<DWORD_PTR>(FakeWindow()), 0, 0};
         ASSERT_EQ(mciSendCommandA(d, MCI_PLAY, MCI_NOTIFY | MCI_FROM, reinterpret_cast<DWORD_PTR>(&play)), 0u);
         ASSERT_TRUE(o.PullUntil([&] { return HasNotices(n, 2); }));
     }, {MCI_NOTIFY_SUPERSEDED, MCI_NOTIFY_SUCCESSFUL}},
    {"PlayedWithoutNotify", [](MCIDEVICEID d, const NoticeRecorder&, PulledOutput&) {
         MCI_PLAY_PARMS play{};
         ASSERT_EQ(mciSendCommandA(d, MCI_PLAY, 0, reinterpret_cast<DWORD_PTR>(&play)), 0u);
     }, {}},
    {"EmptyRange", [](MCIDEVICEID d, const NoticeRecorder& n, PulledOutput& o) {
         MCI_PLAY_PARMS play{reinterpret_cast<DWORD_PTR>(FakeWindow()), 100, 100};
         ASSERT_EQ(mciSendCommandA(d, MCI_PLAY, MCI_NOTIFY | MCI_FROM | MCI_TO, reinterpret_cast<DWORD_PTR>(&play)), 0u);
         ASSERT_TRUE(o.PullUntil([&] { return HasNotices(n, 1); }));
     }, {MCI_NOTIFY_SUCCESSFUL}},
    {"PlayRefused", [](MCIDEVICEID d, const NoticeRecorder&, PulledOutput&) {
         MCI_PLAY_PARMS play{reinterpret_cast<DWORD_PTR>(FakeWindow()), kFrames + 1, 0};
         EXPECT_EQ(mciSendCommandA(d, MCI_PLAY, MCI_NOTIFY | MCI_FROM, reinterpret_cast<DWORD_PTR>(&play)),
                   MCIERR_OUTOFRANGE);
     }, {}},
};

INSTANTIATE_TEST_SUITE_P(Plays, NoticeContract, testing::ValuesIn(kNoticeCases),
                         [](const testing::TestParamInfo<NoticeCase>& info) { return info.param.name; });

TEST(Devices, OneFilePlaysAtATimeWhileOthersStayOpen) {
    Scratch scratch;
    PulledOutput output;
    NoticeRecorder notices;
    WriteWave(scratch.Path("a.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, Noise16(44100, 2, kFrames, 1));
    MCIDEVICEID first = Open(scratch.Path("a.wav"));
    MCIDEVICEID second = Open(scratch.Path("a.wav"));
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    ASSERT_EQ(PlayNotify(first), 0u);
    EXPECT_EQ(PlayNotify(second), MCIERR_WAVE_OUTPUTSINUSE);
    ASSERT_TRUE(output.PullUntil([&] { return HasNotices(notices, 1); }));
    // Once the first has handed over its end, the second follows it.
    EXPECT_EQ(PlayNotify(second), 0u);
    ASSERT_TRUE(output.PullUntil([&] { return HasNotices(notices, 2); }));
    EXPECT_EQ(notices.notices()[1].device, static_cast<LPARAM>(second));
    Close(first);
    Close(second);
    EXPECT_EQ(media_testing::OpenDeviceCount(), 0);
}

}  // namespace
}  // namespace media_test
