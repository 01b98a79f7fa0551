// The play device as a user sees and hears it: Stop and Exit silence the
// sound, every failing request ends in the state the window promises, and a
// file that cannot play shows the open error.
#include "tests/playback/playback_fixture.h"

#include "platform/media/testing.h"
#include "platform/window/messages.h"

#include <sndfile.h>
#include "tests/support/ui_probe.h"

#include <filesystem>
#include <fstream>

namespace playback_test {
namespace {

using media_test::Sound;
using media_testing::Request;

constexpr char kOpenError[] = "オープンエラー - このプログラムには, 波形出力装置が必要です.";
constexpr char kTimeError[] = "タイム設定エラー";

// How much of sound the capture holds from its start, exactly; the rest of the capture must be silent.
std::size_t HeardPrefix(const Sound& sound, const Sound& capture) {
    std::size_t same = 0;
    while (same < sound.samples.size() && same < capture.samples.size() && sound.samples[same] == capture.samples[same]) ++same;
    return same;
}

bool SilentFrom(const Sound& capture, std::size_t index) {
    return std::all_of(capture.samples.begin() + static_cast<std::ptrdiff_t>(index), capture.samples.end(),
                       [](float s) { return s == 0.0f; });
}

TEST_F(PlaybackTest, StopInTheMiddleOfAFileSilencesIt) {
    Sound sound = AddWave("long.wav", 44100);
    OpenWindow();
    Select({0});
    PressPlay();
    ASSERT_TRUE(WaitFor([&] { return output->samples().size() >= 2 * 14700; }));
    const std::size_t before = output->samples().size();
    PressPlay();
    EXPECT_EQ(Caption(), "Play(&P)");
    EXPECT_FALSE(dialog().m_bPlaying);
    EXPECT_EQ(media_testing::OpenDeviceCount(), 0);
    // The output plays on, silent from the stop.
    output->Pull(4096);
    Sound heard = media_test::Heard(*output);
    EXPECT_EQ(HeardPrefix(sound, heard), before);
    EXPECT_TRUE(SilentFrom(heard, before));
}

TEST_F(PlaybackTest, ExitInTheMiddleOfAFileStopsTheSoundBeforeTheWindowGoes) {
    Sound sound = AddWave("long.wav", 44100);
    OpenWindow();
    Select({0});
    PressPlay();
    ASSERT_TRUE(WaitFor([&] { return output->samples().size() >= 2 * 14700; }));
    const std::size_t before = output->samples().size();
    window->Click(IDCANCEL);  // Exit
    EXPECT_TRUE(window->Ended());
    EXPECT_EQ(media_testing::OpenDeviceCount(), 0);
    EXPECT_TRUE(media_testing::WaitUntilOutputIdle(0));
    window.reset();
    output->Pull(4096);
    Sound heard = media_test::Heard(*output);
    EXPECT_EQ(HeardPrefix(sound, heard), before);
    EXPECT_TRUE(SilentFrom(heard, before));
}

TEST_F(PlaybackTest, NoSoundDeviceStaysOpenOnceTheWindowHasGone) {
    AddWave("a.wav", 44100);
    OpenWindow();
    Select({0});
    PressPlay();
    ASSERT_TRUE(media_testing::OutputIsOpen());
    window->Close();
    window.reset();
    EXPECT_EQ(media_testing::OpenDeviceCount(), 0);
    media_testing::SetOutputIdleCloseMs(100);
    EXPECT_TRUE(probe::PumpUntil([] { return !media_testing::OutputIsOpen(); }));
}

struct OpenErrorCase {
    const char* name;
    // Leaves "x.wav" in the folder for the window to list.
    void (*make)(const std::filesystem::path& file);
    // Runs after the window lists the folder, before Play.
    void (*before_play)(const std::filesystem::path& file);
    // The machine has no sound output.
    bool no_output = false;
};
void PrintTo(const OpenErrorCase& c, std::ostream* out) { *out << c.name; }

class OpenErrors : public PlaybackTest, public testing::WithParamInterface<OpenErrorCase> {};

void WriteText(const std::filesystem::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A 100 ms wave file in the canonical 44-byte header layout.
void WriteGood(const std::filesystem::path& file) {
    media_test::WriteWave(file, SF_FORMAT_WAV | SF_FORMAT_PCM_16, media_test::Noise16(44100, 2, 4410, 1));
}

const OpenErrorCase kOpenErrorCases[] = {
    {"Missing", [](const std::filesystem::path& f) { WriteText(f, ""); },
     [](const std::filesystem::path& f) { std::filesystem::remove(f); }},
    {"NotAWaveFile", [](const std::filesystem::path& f) { WriteText(f, "plain words, no sound\n"); }, nullptr},
    // Cut off inside its header; a file cut off inside its sound plays what is there.
    {"TruncatedHeader", [](const std::filesystem::path& f) {
         WriteGood(f);
         WriteText(f, Bytes(f).substr(0, 30));
     }, nullptr},
    {"Malformed", [](const std::filesystem::path& f) {
         WriteGood(f);
         std::string bytes = Bytes(f);
         bytes[22] = 0;  // no channels
         bytes[23] = 0;
         WriteText(f, bytes);
     }, nullptr},
    {"ADirectory", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); }, nullptr},
    {"NoSoundOutput", [](const std::filesystem::path& f) { WriteGood(f); }, nullptr, true},
};

TEST_P(OpenErrors, ShowTheOpenErrorAndLeaveTheWindowIdle) {
    const OpenErrorCase& c = GetParam();
    const std::filesystem::path file = folder.path() / "x.wav";
    c.make(file);
    OpenWindow();
    ASSERT_EQ(IndexOf("x.wav"), 0);
    if (c.before_play) c.before_play(file);
    output->Refuse(c.no_output);
    Select({0});
    PressPlay();
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].text, kOpenError);
    EXPECT_EQ(Caption(), "Play(&P)");
    EXPECT_FALSE(dialog().m_bPlaying);
    EXPECT_EQ(dialog().m_wDeviceID, 0);
    EXPECT_EQ(media_testing::OpenDeviceCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, OpenErrors, testing::ValuesIn(kOpenErrorCases),
                         [](const testing::TestParamInfo<OpenErrorCase>& info) { return info.param.name; });

TEST_F(PlaybackTest, AFileRemovedWhileItsQueueRunsShowsItsNameAndTheOpenError) {
    AddWave("a.wav", 22050);
    AddWave("b.wav", 4410);
    OpenWindow();
    Select({0, 1});
    PressPlay();
    std::filesystem::remove(folder.path() / "b.wav");
    std::string label_under_the_box;
    boxes.while_open = [&] { label_under_the_box = Label(); };
    ASSERT_TRUE(WaitFor([&] { return boxes.Seen().size() == 1; }));
    EXPECT_EQ(boxes.Seen()[0].text, kOpenError);
    EXPECT_EQ(label_under_the_box, "b.wav");
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(Selected(), (std::vector<int>{1}));
    EXPECT_EQ(media_testing::OpenDeviceCount(), 0);
}

// Each request made to fail in turn, and what the window then shows.
struct FailureCase {
    const char* name;
    Request request;
    // Whether the request fails on the toggle that starts the file, or on the one that stops it.
    bool while_playing;
    const char* box;  // nullptr: none
};
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class RequestFailures : public PlaybackTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(RequestFailures, EndInThePromisedState) {
    const FailureCase& c = GetParam();
    AddWave("a.wav", 44100);
    OpenWindow();
    Select({0});
    if (c.while_playing) {
        PressPlay();
        ASSERT_EQ(Caption(), "Stop(&S)");
    }
    media_testing::FailNext(c.request);
    PressPlay();
    if (c.box) {
        ASSERT_EQ(boxes.Seen().size(), 1u);
        EXPECT_EQ(boxes.Seen()[0].text, c.box);
    } else {
        EXPECT_TRUE(boxes.Seen().empty());
    }
    EXPECT_EQ(Caption(), "Play(&P)");
    EXPECT_FALSE(dialog().m_bPlaying);
    EXPECT_EQ(dialog().m_wDeviceID, 0);
    // A failed close leaves the device open in the layer, which the window no longer knows of.
    EXPECT_EQ(media_testing::OpenDeviceCount(), c.request == Request::Close ? 1 : 0);
    // Nothing is left that still plays: no notice arrives to start anything.
    Settle();
    EXPECT_EQ(Caption(), "Play(&P)");
    EXPECT_EQ(Selected(), (std::vector<int>{0}));
}

INSTANTIATE_TEST_SUITE_P(
    Requests, RequestFailures,
    testing::Values(FailureCase{"Open", Request::Open, false, kOpenError},
                    FailureCase{"TimeFormat", Request::TimeFormat, false, kTimeError},
                    FailureCase{"Play", Request::Play, false, nullptr},
                    FailureCase{"Stop", Request::Stop, true, nullptr},
                    FailureCase{"Close", Request::Close, true, nullptr}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST_F(PlaybackTest, AFailedPlayEndsTheQueueAsItsEndDoes) {
    AddWave("a.wav", 4410);
    OpenWindow();
    Select({0});
    media_testing::FailNext(Request::Play);
    PressPlay();
    EXPECT_EQ(Label(), "");
    EXPECT_EQ(Caption(), "Play(&P)");
}

struct MidQueueCase {
    const char* name;
    Request request;
    const char* box;
};
void PrintTo(const MidQueueCase& c, std::ostream* out) { *out << c.name; }

class MidQueueFailures : public PlaybackTest, public testing::WithParamInterface<MidQueueCase> {};

// The second file of a queue fails to start: its box shows, the caption
// reads Play, and the queue ends there.
TEST_P(MidQueueFailures, LeaveTheCaptionPlayAndEndTheQueue) {
    const MidQueueCase& c = GetParam();
    AddWave("a.wav", 13230);
    AddWave("b.wav", 4410);
    AddWave("c.wav", 4410);
    OpenWindow();
    Select({0, 1, 2});
    std::string caption_under_the_box;
    boxes.while_open = [&] { caption_under_the_box = Caption(); };
    PressPlay();
    media_testing::FailNext(c.request);
    ASSERT_TRUE(WaitFor([&] { return boxes.Seen().size() == 1; }));
    EXPECT_EQ(boxes.Seen()[0].text, c.box);
    EXPECT_EQ(caption_under_the_box, "Play(&P)");
    Settle();
    EXPECT_EQ(Caption(), "Play(&P)");
    EXPECT_FALSE(dialog().m_bPlaying);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 2}));
    EXPECT_EQ(media_testing::OpenDeviceCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Requests, MidQueueFailures,
                         testing::Values(MidQueueCase{"Open", Request::Open, kOpenError},
                                         MidQueueCase{"TimeFormat", Request::TimeFormat, kTimeError}),
                         [](const testing::TestParamInfo<MidQueueCase>& info) { return info.param.name; });

}  // namespace
}  // namespace playback_test
