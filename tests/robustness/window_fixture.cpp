/*
 * Opens the real main window on a temporary tree and works it with mouse events sent to its
 * widgets. Open creates the window, so it must come before the helpers that click or read, which
 * use the pointer unchecked. TearDown undoes the process-wide changes to the drive table and media
 * state, so that one test does not leak into the next.
 */
#include "tests/robustness/window_fixture.h"

#include <QAbstractItemView>
#include <QTest>

#include <algorithm>

#include "platform/files/drives.h"
#include "platform/media/testing.h"
#include "res/resource.h"
#include "tests/robustness/wave_bytes.h"
#include "tests/support/ui_probe.h"

namespace robustness {
namespace {

QAbstractItemView* ListView(const probe::MainWindow& window) {
    // Gives null when the control has no widget of this kind; the click helpers assert on that.
    return qobject_cast<QAbstractItemView*>(probe::WidgetOf(window.Item(IDC_FILE_LIST)));
}

QPoint EntryCentre(QAbstractItemView* view, int index) {
    const QModelIndex item = view->model()->index(index, 0);
    // Scrolling comes first because visualRect is relative to the viewport, and the centre of an
    // entry out of view would lie outside the clickable area.
    view->scrollTo(item);
    return view->visualRect(item).center();
}

}  // namespace

void WindowTest::TearDown() {
    // The window goes first, since its destructor still closes and runs the dialog and should do
    // so with the test's drives installed.
    window.reset();
    files::InstallSystemDriveTable();
    media_testing::ClearFailures();
    media_testing::CloseOutput();
}

void WindowTest::Open(const std::string& relative) {
    tree.Directory("c");
    tree.Directory("d");
    tree.Directory(relative);
    files::InstallDriveTable({{'c', tree.Path("c")}, {'d', tree.Path("d")}});
    // The program file lies in the tree, so that no help file of the build is found.
    window = std::make_unique<probe::MainWindow>(tree.Path(relative), tree.Path("morvane"));
}

std::vector<std::int16_t> WindowTest::AddWave(const std::string& relative, std::size_t frames) {
    // Static, so two waves of equal length still differ in sound, across tests in the same process
    // too.
    static std::uint32_t seed = 100;
    std::vector<std::int16_t> samples = wave_bytes::Samples16(frames, 2, seed++);
    tree.File(relative, wave_bytes::PcmWave16(samples, 2, 44100));
    return samples;
}

void WindowTest::PlayAllOf(const std::vector<std::pair<std::string, std::size_t>>& waves) {
    for (const auto& [name, frames] : waves) AddWave("c/m/" + name, frames);
    Open("c/m");
    Click(IDC_ALL);
    Click(IDC_PLAY);
}

std::string WindowTest::PlayFileLabel() const { return window->Text(IDC_PLAY_FILE); }

std::string WindowTest::DirectoryLabel() const { return window->Text(IDC_DIRECTORY); }

int WindowTest::IndexOf(const std::string& entry) const {
    const std::vector<std::string> all = Entries();
    const auto found = std::find(all.begin(), all.end(), entry);
    // Compares the whole entry text and gives the first match, or -1 if there is none.
    return found == all.end() ? -1 : static_cast<int>(found - all.begin());
}

void WindowTest::ClickEntry(int index, Qt::KeyboardModifiers modifiers) {
    QAbstractItemView* view = ListView(*window);
    // A failed assertion leaves only this helper; the calling test carries on with the failure
    // recorded.
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, EntryCentre(view, index));
}

// As the system delivers a double-click: press and release, then the second
// press arriving as a double-click, and its release.
void WindowTest::DoubleClickEntry(int index) {
    QAbstractItemView* view = ListView(*window);
    ASSERT_NE(view, nullptr);
    // Taken once, so the whole gesture lands on one point even if the first click changes the
    // list.
    const QPoint centre = EntryCentre(view, index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
}

bool WindowTest::WaitFor(const std::function<bool()>& condition) {
    return probe::PumpUntil(condition, std::chrono::seconds(10));
}

bool WindowTest::WaitUntilIdle() {
    // Both must hold, so a moment when the flag is cleared but the caption still lags does not
    // count. Before playback has started this is true at once.
    return WaitFor([this] { return !dialog().m_bPlaying && Caption() == "Play(&P)"; });
}

}  // namespace robustness
