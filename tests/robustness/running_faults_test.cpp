// Faults that strike while the program runs, in the real main window: the
// file playing is cut short or removed, the sound output is missing or goes
// away, the current directory vanishes, and Play/Stop is hammered while
// notices arrive late. Each time the user gets the sound that is there or
// the open error box, the window stays live, and no device is left open.
#include "tests/robustness/wave_bytes.h"
#include "tests/robustness/window_fixture.h"

#include "platform/media/testing.h"
#include "platform/window/window.h"
#include "res/resource.h"
#include "tests/media/wave_fixtures.h"
#include "tests/support/ui_probe.h"

#include <gmock/gmock.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace robustness {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr char kOpenError[] = "オープンエラー - このプログラムには, 波形出力装置が必要です.";

// How many frames of expected lead the heard sound; the heard sound from there on.
std::size_t CommonFrames(const std::vector<float>& heard, const std::vector<float>& expected) {
    auto mismatch = std::mismatch(heard.begin(), heard.end(), expected.begin(), expected.end());
    return static_cast<std::size_t>(mismatch.first - heard.begin()) / 2;
}

std::vector<float> Heard(const std::vector<std::int16_t>& samples) { return wave_bytes::Heard16(samples, 2, 2); }

// SDL's environment as the test found it, put back when the test ends.
class OutputDriver {
public:
    ~OutputDriver() {
        media_testing::CloseOutput();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("SDL_DISKAUDIOFILE");
    }
    // A machine without any sound output from the next open on.
    void Remove() {
        setenv("SDL_AUDIODRIVER", "none-such", 1);
        media_testing::CloseOutput();
    }
    void Restore() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        media_testing::CloseOutput();
    }
};

class RunningFaults : public WindowTest {};

TEST_F(RunningFaults, AFileCutShortWhilePlayingEndsThereAndTheQueueGoesOn) {
    media_test::Scratch scratch;
    media_test::DiskCapture capture(scratch);
    // Ten seconds, well past what the decoder reads ahead, so that the cut
    // lands inside what is still to be read however soon the decoder ran.
    const auto a = AddWave("c/m/a.wav", 441000);
    const auto b = AddWave("c/m/b.wav", 4410);
    Open("c/m");
    probe::MessageBoxWatcher boxes;
    Click(IDC_ALL);
    Click(IDC_PLAY);
    ASSERT_EQ(Caption(), "Stop(&S)");
    // Another program overwrites the file while it plays, leaving only its header.
    ASSERT_EQ(truncate(tree.Path("c/m/a.wav").c_str(), 44), 0);

    ASSERT_TRUE(WaitFor([this] { return PlayFileLabel() == "b.wav"; }));
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(PlayFileLabel(), "");
    EXPECT_THAT(Selected(), IsEmpty());
    EXPECT_EQ(media_testing::OpenDeviceCount(), 0);
    EXPECT_THAT(boxes.Seen(), IsEmpty());

    // What was read of a before the cut, then the whole of b.
    const std::vector<float> heard = media_test::FromFirstSound(capture.Finish()).samples;
    const std::size_t of_a = CommonFrames(heard, Heard(a));
    EXPECT_LT(of_a, a.size() / 2) << "a went on playing after it was cut";
    auto rest = std::find_if(heard.begin() + static_cast<std::ptrdiff_t>(of_a * 2), heard.end(),
                             [](float s) { return s != 0.0f; });
    const std::vector<float> expected_b = Heard(b);
    ASSERT_GE(heard.end() - rest, static_cast<std::ptrdiff_t>(expected_b.size()));
    EXPECT_TRUE(std::equal(expected_b.begin(), expected_b.end(), rest)) << "b whole after what a had";
    EXPECT_TRUE(std::all_of(rest + static_cast<std::ptrdiff_t>(expected_b.size()), heard.end(),
                            [](float s) { return s == 0.0f; }));
}

TEST_F(RunningFaults, AFileRemovedWhilePlayingPlaysOutAndTheQueueGoesOn) {
    // The test pulls the output a buffer at a time, as a device takes it, so
    // that b follows a as soon as the window has queued it. An output on its
    // own clock would play silence between them whenever the window thread
    // was kept from the processor for longer than the buffer a's notice
    // leaves it, as on a busy machine.
    media_testing::PulledOutput output;
    const auto a = AddWave("c/m/a.wav", 13230);
    const auto b = AddWave("c/m/b.wav", 4410);
    Open("c/m");
    probe::MessageBoxWatcher boxes;
    Click(IDC_ALL);
    Click(IDC_PLAY);
    ASSERT_EQ(Caption(), "Stop(&S)");
    // The file's name goes; the file itself lives on while the device holds it.
    std::filesystem::remove(tree.Path("c/m/a.wav"));

    const auto pulling = [&](const std::function<bool()>& condition) {
        return WaitFor([&] {
            output.PullReady(1024);
            return condition();
        });
    };
    ASSERT_TRUE(pulling([this] { return PlayFileLabel() == "b.wav"; }));
    ASSERT_TRUE(pulling([this] { return !dialog().m_bPlaying && Caption() == "Play(&P)"; }));
    EXPECT_EQ(PlayFileLabel(), "");
    EXPECT_THAT(Selected(), IsEmpty());
    EXPECT_EQ(media_testing::OpenDeviceCount(), 0);
    EXPECT_THAT(boxes.Seen(), IsEmpty());

    std::vector<float> played = Heard(a);
    const std::vector<float> of_b = Heard(b);
    played.insert(played.end(), of_b.begin(), of_b.end());
    ASSERT_TRUE(output.PullUntilIdle());
    const std::vector<float> heard = media_test::FromFirstSound(media_test::Heard(output)).samples;
    ASSERT_GE(heard.size(), played.size());
    EXPECT_TRUE(std::equal(played.begin(), played.end(), heard.begin())) << "a whole, then b";
}

TEST_F(RunningFaults, NoSoundOutputAtTheStartGivesTheOpenErrorAndTheWindowStaysLive) {
    OutputDriver driver;
    AddWave("c/m/a.wav", 4410);
    Open("c/m");
    driver.Remove();
    probe::MessageBoxWatcher boxes;
    ClickEntry(IndexOf(" a.wav"));
    Click(IDC_PLAY);
    ASSERT_TRUE(WaitFor([&] { return boxes.Seen().size() == 1; }));
    EXPECT_EQ(boxes.Seen()[0].text, kOpenError);
    EXPECT_EQ(Caption(), "Play(&P)");
    EXPECT_FALSE(dialog().m_bPlaying);
    EXPECT_EQ(media_testing::OpenDeviceCount(), 0);

    // Once the output is back, the same press plays.
    driver.Restore();
    Click(IDC_PLAY);
    EXPECT_EQ(Caption(), "Stop(&S)");
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(media_testing::OpenDeviceCount(), 0);
}

TEST_F(RunningFaults, TheSoundOutputGoingMidFileEndsTheQueueWithTheOpenError) {
    OutputDriver driver;
    probe::MessageBoxWatcher boxes;
    PlayAllOf({{"a.wav", 44100}, {"b.wav", 4410}, {"c.wav", 4410}});
    ASSERT_EQ(Caption(), "Stop(&S)");
    // The output goes, and with it every way to bring one up again.
    driver.Remove();

    ASSERT_TRUE(WaitFor([&] { return boxes.Seen().size() == 1; }));
    EXPECT_EQ(boxes.Seen()[0].text, kOpenError);
    ASSERT_TRUE(WaitUntilIdle());
    // a has ended, its entry deselected; the queue stopped at b, whose open failed.
    EXPECT_EQ(PlayFileLabel(), "b.wav");
    EXPECT_THAT(Selected(), ElementsAre(1, 2));
    EXPECT_EQ(media_testing::OpenDeviceCount(), 0);
    probe::PumpFor(std::chrono::milliseconds(100));
    EXPECT_EQ(boxes.Seen().size(), 1u) << "one box for the one failed open";

    driver.Restore();
    Click(IDC_PLAY);
    EXPECT_EQ(Caption(), "Stop(&S)");
    EXPECT_EQ(PlayFileLabel(), "b.wav");
}

// SDL's disk driver loses its device when a write fails, as an output that
// is unplugged is lost: /dev/full takes the open and fails every write. The
// file playing then plays to nobody; the next one must not open on the lost
// output, and with no other output there, its open fails.
TEST_F(RunningFaults, AnOutputLostUnderThePlayIsNotTakenForTheNextFile) {
    OutputDriver driver;
    AddWave("c/m/a.wav", 13230);
    AddWave("c/m/b.wav", 4410);
    Open("c/m");
    media_testing::CloseOutput();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/full", 1);
    probe::MessageBoxWatcher boxes;
    Click(IDC_ALL);
    Click(IDC_PLAY);
    ASSERT_EQ(Caption(), "Stop(&S)");
    setenv("SDL_AUDIODRIVER", "none-such", 1);

    ASSERT_TRUE(WaitFor([&] { return boxes.Seen().size() == 1; })) << "b opened on the lost output";
    EXPECT_EQ(boxes.Seen()[0].text, kOpenError);
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(PlayFileLabel(), "b.wav");
    EXPECT_EQ(media_testing::OpenDeviceCount(), 0);
}

TEST_F(RunningFaults, TheCurrentDirectoryAndItsParentVanishingLeaveAWayOut) {
    AddWave("c/m/n/a.wav", 441);
    tree.File("c/keep.wav", "");
    Open("c/m/n");
    test_files::Remove(tree.Path("c/m"));

    // The way up leads through the removed parent to the first directory
    // still there. The removed parent has no path, and the label does not
    // name the directory left for it.
    DoubleClickEntry(IndexOf("[..]"));
    EXPECT_EQ(DirectoryLabel(), "");
    DoubleClickEntry(IndexOf("[..]"));
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    EXPECT_EQ(std::string(here), tree.Path("c"));
    EXPECT_EQ(DirectoryLabel(), tree.Path("c"));
    EXPECT_EQ(dialog().m_nWaveCount, 1);
    EXPECT_EQ(Entries()[0], " keep.wav");
}

TEST_F(RunningFaults, TheCurrentDirectoryVanishingWhileAFilePlaysEndsTheQueueCleanly) {
    // Longer than the output's lead, so that b is not opened before the directory goes.
    AddWave("c/m/a.wav", 13230);
    AddWave("c/m/b.wav", 4410);
    Open("c/m");
    probe::MessageBoxWatcher boxes;
    Click(IDC_ALL);
    Click(IDC_PLAY);
    ASSERT_EQ(Caption(), "Stop(&S)");
    test_files::Remove(tree.Path("c/m"));

    // a plays out from its open file; b has gone with the directory.
    ASSERT_TRUE(WaitFor([&] { return boxes.Seen().size() == 1; }));
    EXPECT_EQ(boxes.Seen()[0].text, kOpenError);
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(media_testing::OpenDeviceCount(), 0);

    // The next listing shows the directory that is still current: empty, with the ways out.
    DoubleClickEntry(IndexOf(" a.wav"));
    EXPECT_EQ(dialog().m_nWaveCount, 0);
    EXPECT_EQ(DirectoryLabel(), tree.Path("c/m"));
    EXPECT_THAT(Entries(), testing::Contains("[-c-]"));
    DoubleClickEntry(IndexOf("[-c-]"));
    EXPECT_EQ(DirectoryLabel(), tree.Path("c"));
}

// The caption and the device agree with the playing state.
void ExpectTrueState(CMainDialog& dialog, const std::string& caption) {
    EXPECT_EQ(caption, dialog.m_bPlaying ? "Stop(&S)" : "Play(&P)");
    EXPECT_EQ(media_testing::OpenDeviceCount(), dialog.m_bPlaying ? 1 : 0);
    EXPECT_EQ(dialog.m_wDeviceID != 0, static_cast<bool>(dialog.m_bPlaying));
}

// A thousand presses whose aborted notices are held back, to arrive all at
// once before the next press, as late as the window system lets a posted
// message be: the next press must find them handled, and play the queue
// through for the user to hear, entry by entry.
TEST_F(RunningFaults, AThousandPlayStopPressesWithLateNoticesLeaveTheNextQueueWhole) {
    AddWave("c/m/a.wav", 22050);
    AddWave("c/m/b.wav", 22050);
    Open("c/m");
    probe::MessageBoxWatcher boxes;
    Click(IDC_ALL);
    std::vector<media_testing::Notice> late;
    {
        media_testing::NoticeRecorder recorder;
        for (int press = 0; press < 1000; ++press) {
            Click(IDC_PLAY);
            ExpectTrueState(dialog(), Caption());
            if (HasFailure()) FAIL() << "after press " << press + 1;
        }
        late = recorder.notices();
    }
    EXPECT_EQ(Caption(), "Play(&P)");
    EXPECT_EQ(late.size(), 500u) << "one aborted notice per stopped play";
    for (const media_testing::Notice& notice : late) {
        PostMessageA(dialog().m_hWnd, MM_MCINOTIFY, notice.code, notice.device);
    }

    Click(IDC_PLAY);
    EXPECT_EQ(Caption(), "Stop(&S)");
    EXPECT_EQ(PlayFileLabel(), "a.wav");
    EXPECT_THAT(Selected(), ElementsAre(0, 1));
    ASSERT_TRUE(WaitFor([&] { return PlayFileLabel() == "b.wav"; })) << "the queue did not reach b";
    EXPECT_EQ(Caption(), "Stop(&S)");
    EXPECT_THAT(Selected(), ElementsAre(1)) << "a's entry is deselected as it ends, b's stays until b ends";
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(PlayFileLabel(), "");
    EXPECT_THAT(Selected(), IsEmpty());
    EXPECT_EQ(media_testing::OpenDeviceCount(), 0);
    EXPECT_THAT(boxes.Seen(), IsEmpty());
}

}  // namespace
}  // namespace robustness
