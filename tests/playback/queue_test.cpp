// The play queue as a user sees and hears it: the selected files in list
// order, each entry deselected as its file ends, the label and the caption
// at every step, and the selection rules of Play.
#include "tests/playback/playback_fixture.h"

#include "platform/media/testing.h"
#include "platform/window/text/display_text.h"
#include "platform/window/window.h"
#include "tests/support/ui_probe.h"

#include <QString>

#include <cstdio>
#include <filesystem>

namespace playback_test {
namespace {

constexpr int kHelpId = 57670;

TEST_F(PlaybackTest, PlayWithNothingSelectedDoesNothing) {
    AddWave("a.wav", 4410);
    OpenWindow();
    PressPlay();
    Settle();
    EXPECT_EQ(Label(), "");
    EXPECT_EQ(Caption(), "Play(&P)");
    EXPECT_EQ(media_testing::OpenDeviceCount(), 0);
}

TEST_F(PlaybackTest, PlayWhilePlayingWithNothingSelectedLetsTheFileEndTheQueue) {
    AddWave("a.wav", 22050);
    AddWave("b.wav", 22050);
    OpenWindow();
    Select({0, 1});
    PressPlay();
    Select({});
    PressPlay();
    EXPECT_EQ(Caption(), "Stop(&S)");
    EXPECT_EQ(Label(), "a.wav");
    EXPECT_EQ(media_testing::OpenDeviceCount(), 1);
    // The queue now counts none, so a's end is its end: b never plays.
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(Label(), "");
    Settle();
    EXPECT_EQ(media_testing::OpenDeviceCount(), 0);
}

TEST_F(PlaybackTest, PlayWhilePlayingWithASelectionStopsAndShowsTheNewFirst) {
    AddWave("a.wav", 4410);
    AddWave("b.wav", 44100);
    OpenWindow();
    Select({1});
    PressPlay();
    ASSERT_EQ(Caption(), "Stop(&S)");
    Select({0, 1});
    PressPlay();
    EXPECT_EQ(Caption(), "Play(&P)");
    EXPECT_EQ(Label(), "a.wav");
    EXPECT_EQ(media_testing::OpenDeviceCount(), 0);
    EXPECT_TRUE(media_testing::WaitUntilOutputIdle(0));
    // The stop's aborted notice changes nothing: b's entry stays selected, nothing starts.
    Settle();
    EXPECT_EQ(Selected(), (std::vector<int>{0, 1}));
    EXPECT_EQ(Label(), "a.wav");
    EXPECT_EQ(Caption(), "Play(&P)");
    EXPECT_EQ(media_testing::OpenDeviceCount(), 0);
}

TEST_F(PlaybackTest, TheEntriesDeselectedAreThoseCapturedWhenTheQueueBegan) {
    for (const char* name : {"a.wav", "b.wav", "c.wav", "d.wav"}) AddWave(name, 11025);
    OpenWindow();
    Select({0, 1, 2});
    PressPlay();
    // While a plays the user drops b and takes d.
    Select({0, 2, 3});
    std::vector<std::string> labels{Label()};
    ASSERT_TRUE(WaitFor([&] {
        if (labels.back() != Label()) labels.push_back(Label());
        return !dialog().m_bPlaying && Caption() == "Play(&P)";
    }));
    EXPECT_EQ(labels, (std::vector<std::string>{"a.wav", "b.wav", "c.wav", ""}));
    EXPECT_TRUE(boxes.Seen().empty());
    EXPECT_EQ(Selected(), (std::vector<int>{3}));
}

// The queue slot of a selected entry is its place in the selection, not its
// list index: with selected indices above 1023 the queue stays inside its
// 1024 slots and plays the right files.
TEST_F(PlaybackTest, SelectedIndicesAbove1023PlayFromTheirSelectionSlots) {
    // The played ones last 300 ms each, so that each label stays up long enough to be seen.
    for (int i = 0; i < 1100; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "%04d.wav", i);
        bool played = i == 1020 || i == 1023 || i == 1024 || i == 1099;
        AddWave(name, played ? 13230 : 441);
    }
    OpenWindow();
    Select({1020, 1023, 1024, 1099});
    PressPlay();
    std::vector<std::string> labels{Label()};
    ASSERT_TRUE(WaitFor([&] {
        if (labels.back() != Label()) labels.push_back(Label());
        return !dialog().m_bPlaying && Caption() == "Play(&P)";
    }));
    EXPECT_EQ(labels, (std::vector<std::string>{"1020.wav", "1023.wav", "1024.wav", "1099.wav", ""}));
    EXPECT_TRUE(boxes.Seen().empty());
    EXPECT_TRUE(Selected().empty());
}

TEST_F(PlaybackTest, MoreThan1024SelectedQueuesTheLowest1024) {
    for (int i = 0; i < 1030; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "%04d.wav", i);
        AddWave(name, 441);
    }
    OpenWindow();
    std::vector<int> all(1030);
    for (int i = 0; i < 1030; ++i) all[static_cast<std::size_t>(i)] = i;
    Select(all);
    PressPlay();
    EXPECT_EQ(Label(), "0000.wav");
    EXPECT_EQ(dialog().m_nQueueCount, 1024);
    EXPECT_STREQ(dialog().m_szQueueName[1023], "1023.wav");
    // Stopped by Play while the selection remains.
    PressPlay();
    EXPECT_EQ(Caption(), "Play(&P)");
    EXPECT_EQ(media_testing::OpenDeviceCount(), 0);
}

TEST_F(PlaybackTest, TheQueueKeepsAdvancingWhileAMessageBoxIsOpen) {
    for (const char* name : {"a.wav", "b.wav", "c.wav"}) AddWave(name, 8820);
    OpenWindow();
    Select({0, 1, 2});
    PressPlay();
    bool ended_under_the_box = false;
    boxes.while_open = [&] { ended_under_the_box = WaitUntilIdle() && Selected().empty() && Label().empty(); };
    // There is no help file beside the program, so Help shows its failure box.
    window->Click(kHelpId);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].text, "ﾍﾙﾌﾟの起動に失敗しました。");
    EXPECT_TRUE(ended_under_the_box);
}

TEST_F(PlaybackTest, ALabelOfBytesThatAreNotUtf8ShowsAsTheListShowsThemAndPlaysTheFile) {
    const std::string name = "\x83\x65\x83\x58\x83\x67.wav";  // "テスト" in code page 932
    AddWave(name, 4410);
    OpenWindow();
    Select({0});
    PressPlay();
    EXPECT_EQ(Label(), name);
    EXPECT_EQ(QString::fromStdString(probe::VisibleText(window->Item(1003))), DisplayText(name));
    EXPECT_EQ(Caption(), "Stop(&S)");
    EXPECT_STREQ(dialog().m_szQueueName[0], name.c_str());
    EXPECT_TRUE(WaitUntilIdle());
}

}  // namespace
}  // namespace playback_test
