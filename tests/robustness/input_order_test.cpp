// Presses that arrive together, in the real main window: a stop posts its
// aborted notice at once, and the presses after it in the same batch must
// find that notice handled already. Otherwise the stale notice, handled after
// the next Play has opened a device, advances the new queue: each step stops
// the file it has just started and the queue empties itself.
//
// A batch is made as the window system delivers one: every event of it sent
// in a row, with no turn of the event loop in between.
#include "tests/robustness/window_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <gmock/gmock.h>

#include "platform/media/testing.h"
#include "platform/window/window.h"
#include "res/resource.h"
#include "tests/support/ui_probe.h"

namespace robustness {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Four seconds: nothing ends on its own while a row is looked at.
constexpr std::size_t kFileFrames = 4 * 44100;

enum class Press { Return, Click };

struct Row {
    const char* name;
    bool playing_before;
    std::vector<Press> batch;
    bool playing_after;
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

// Each row's batch is pressed with a.wav and b.wav selected.
const Row kRows[] = {
    {"StopThenPlay", true, {Press::Return, Press::Return}, true},
    {"PlayStopPlayFromIdle", false, {Press::Return, Press::Return, Press::Return}, true},
    {"StopPlayStop", true, {Press::Return, Press::Return, Press::Return}, false},
    {"TwoClicksOnPlayWhilePlaying", true, {Press::Click, Press::Click}, true},
};

class InputOrder : public WindowTest, public testing::WithParamInterface<Row> {
protected:
    void SetUp() override {
        AddWave("c/m/a.wav", kFileFrames);
        AddWave("c/m/b.wav", kFileFrames);
        Open("c/m");
        Click(IDC_ALL);
        // Where the window puts the focus at the start, and Return presses.
        SetFocus(window->Item(IDC_PLAY));
    }

    // The whole batch in one go, as one read of the display's queue gives it.
    void SendBatch(const std::vector<Press>& batch) {
        QWidget* play = probe::WidgetOf(window->Item(IDC_PLAY));
        for (Press press : batch) {
            if (press == Press::Return) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            else QTest::mouseClick(play, Qt::LeftButton);
        }
    }

    // Everything posted so far, and whatever handling it posts in turn.
    static void HandlePosted() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
};

TEST_P(InputOrder, APressFindsTheNoticesPostedBeforeItHandled) {
    const Row& row = GetParam();
    probe::MessageBoxWatcher boxes;
    if (row.playing_before) {
        Click(IDC_PLAY);
        HandlePosted();
        ASSERT_EQ(Caption(), "Stop(&S)");
    }
    ASSERT_EQ(QApplication::focusWidget(), probe::WidgetOf(window->Item(IDC_PLAY)));

    SendBatch(row.batch);
    HandlePosted();

    // Either way the last press leaves a.wav named and both entries selected:
    // a Play while playing rebuilds the queue and stops, a Play when idle starts it.
    EXPECT_EQ(Caption(), row.playing_after ? "Stop(&S)" : "Play(&P)");
    EXPECT_EQ(PlayFileLabel(), "a.wav");
    EXPECT_THAT(Selected(), ElementsAre(0, 1));
    EXPECT_EQ(media_testing::OpenDeviceCount(), row.playing_after ? 1 : 0);
    EXPECT_THAT(boxes.Seen(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Batches, InputOrder, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace robustness
