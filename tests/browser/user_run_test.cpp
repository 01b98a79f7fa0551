// A run as a user makes it, with real playback on SDL's dummy output: enter a
// directory, ALL, Play, CLEAR while the queue runs, and after it ends.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "res/resource.h"
#include "tests/browser/browser_fixture.h"
#include "tests/support/ui_probe.h"
#include "tests/support/wave_bytes.h"

namespace browser_test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

using probe::WaveBytes;

TEST_F(BrowserTest, EnterAllPlayClearAsAUserDoes)
{
    for (const char* name : {"one.wav", "two.wav", "three.wav"}) {
        tree.File(std::string("c/m/Sounds/") + name, WaveBytes(std::string(name) == "three.wav" ? 2.0 : 0.4));
    }
    Open("c/m");
    DoubleClickEntry(IndexOf("[Sounds]"));
    ASSERT_THAT(FileEntries(), ElementsAre(" one.wav", " three.wav", " two.wav"));
    ASSERT_EQ(DirectoryLabel(), tree.Path("c/m/Sounds"));

    window->Click(IDC_ALL);
    EXPECT_THAT(Selected(), ElementsAre(0, 1, 2));
    window->Click(IDC_PLAY);
    EXPECT_EQ(window->PlayCaption(), "Stop(&S)");
    EXPECT_EQ(window->Text(IDC_PLAY_FILE), "one.wav");

    // The queue plays in list order: one, three, two. The short first file
    // ends and is deselected while three.wav, two seconds long, plays.
    ASSERT_TRUE(probe::PumpUntil([&] { return window->Text(IDC_PLAY_FILE) == "three.wav"; }, 10s));
    EXPECT_THAT(Selected(), ElementsAre(1, 2));
    EXPECT_EQ(window->PlayCaption(), "Stop(&S)");

    window->Click(IDC_CLEAR);  // refused while a file plays
    EXPECT_THAT(Selected(), ElementsAre(1, 2));
    // The double-click is refused too; its first click still takes the
    // selection, which the filter then empties.
    DoubleClickEntry(IndexOf("[..]"));
    EXPECT_EQ(Current(), tree.Path("c/m/Sounds"));
    EXPECT_EQ(DirectoryLabel(), tree.Path("c/m/Sounds"));
    EXPECT_THAT(Selected(), IsEmpty());

    // The user selects one played and one queued file; as the queue ends, only
    // the queued one is deselected.
    ClickEntry(2);
    ClickEntry(0, Qt::ControlModifier);
    EXPECT_THAT(Selected(), ElementsAre(0, 2));
    ASSERT_TRUE(probe::PumpUntil([&] { return window->PlayCaption() == "Play(&P)"; }, 15s));
    EXPECT_EQ(window->Text(IDC_PLAY_FILE), "");
    EXPECT_THAT(Selected(), ElementsAre(0));

    window->Click(IDC_ALL);
    EXPECT_THAT(Selected(), ElementsAre(0, 1, 2));
    window->Click(IDC_CLEAR);
    EXPECT_THAT(Selected(), IsEmpty());
    EXPECT_EQ(dialog().m_nQueuePos, dialog().m_nQueueCount);
}

}  // namespace
}  // namespace browser_test
