// What a queue sounds like in the real main window, through SDL's disk
// driver as through a real device that keeps its own time: the selected
// files, whole and in list order, with nothing between them, while the label
// and the caption follow the queue.
#include "tests/playback/playback_fixture.h"

#include <algorithm>

namespace playback_test {
namespace {

using media_test::DiskCapture;
using media_test::Sound;

// A 1,024-frame buffer lasts 23 ms at 44.1 kHz.
constexpr int kQuarterSpeedBufferMs = 93;

struct Step {
    std::vector<int> selected;
    std::string label;
    std::string caption;
    bool operator==(const Step&) const = default;
};

void PrintTo(const Step& step, std::ostream* out) {
    *out << "{selected:";
    for (int index : step.selected) *out << " " << index;
    *out << ", label \"" << step.label << "\", caption \"" << step.caption << "\"}";
}

TEST_F(PlaybackTest, ThreeSelectedFilesPlayInListOrderAndNothingElse) {
    // SDL's output in place of the pulled one, paced at a quarter of real
    // time, so that a busy machine has four times a buffer's time to queue the
    // next file after each notice.
    output.reset();
    media_test::Scratch scratch;
    DiskCapture capture(scratch, kQuarterSpeedBufferMs);
    // Added out of order: the list sorts them, and the queue follows the list.
    Sound c = AddWave("c.wav", 8820);
    Sound a = AddWave("a.wav", 13230);
    AddWave("b.wav", 4410);
    Sound d = AddWave("d.wav", 4410);
    OpenWindow();
    ASSERT_EQ(window->Entries()[0], " a.wav");
    Select({0, 2, 3});

    std::vector<Step> steps;
    auto now = [this] { return Step{Selected(), Label(), Caption()}; };
    PressPlay();
    steps.push_back(now());
    for (int ended = 0; ended < 3; ++ended) {
        const std::size_t before = steps.back().selected.size();
        ASSERT_TRUE(WaitFor([&] { return Selected().size() < before; }));
        steps.push_back(now());
    }
    const std::vector<Step> expected = {
        {{0, 2, 3}, "a.wav", "Stop(&S)"},
        {{2, 3}, "c.wav", "Stop(&S)"},
        {{3}, "d.wav", "Stop(&S)"},
        {{}, "", "Play(&P)"},
    };
    EXPECT_EQ(steps, expected);
    EXPECT_TRUE(boxes.Seen().empty());
    EXPECT_FALSE(dialog().m_bPlaying);
    EXPECT_EQ(dialog().m_wDeviceID, 0);

    std::vector<float> played = a.samples;
    played.insert(played.end(), c.samples.begin(), c.samples.end());
    played.insert(played.end(), d.samples.begin(), d.samples.end());
    Sound heard = media_test::FromFirstSound(capture.Finish());
    ASSERT_GE(heard.samples.size(), played.size());
    EXPECT_TRUE(std::equal(played.begin(), played.end(), heard.samples.begin()))
        << "the three files, whole and in list order, with nothing between them";
    EXPECT_TRUE(std::all_of(heard.samples.begin() + static_cast<std::ptrdiff_t>(played.size()), heard.samples.end(),
                            [](float s) { return s == 0.0f; }));
}

}  // namespace
}  // namespace playback_test
