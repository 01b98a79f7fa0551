// A long random run as a user acts, in the real main window with real
// playback: clicks, Shift- and Ctrl-clicks, double-clicks on every kind of
// entry, ALL, CLEAR, Play and Stop, time for notices to arrive and notices
// arriving late, while files and directories appear and vanish and a drive
// comes and goes. After every
// event the window must tell the truth: the caption reads "Stop(&S)" only
// while a file plays, at most one device is open, no directory or drive
// entry is selected, and the program stays inside the drives it was given.
// After Exit no device is open.
//
// The run is fixed by its seed (MORVANE_RANDOM_SEED), printed with every
// failure, and by its length (MORVANE_RANDOM_EVENTS).
#include "tests/robustness/wave_bytes.h"
#include "tests/robustness/window_fixture.h"

#include "platform/files/drives.h"
#include "platform/media/testing.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "res/resource.h"
#include "tests/support/ui_probe.h"

#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <random>
#include <set>
#include <sstream>

namespace robustness {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kDefaultSeed = 20240611;
constexpr int kDefaultEvents = 3000;

std::uint32_t SeedFromEnvironment() {
    const char* text = std::getenv("MORVANE_RANDOM_SEED");
    return text ? static_cast<std::uint32_t>(std::strtoul(text, nullptr, 0)) : kDefaultSeed;
}

int EventsFromEnvironment() {
    const char* text = std::getenv("MORVANE_RANDOM_EVENTS");
    return text ? std::atoi(text) : kDefaultEvents;
}

// Names a file or directory may appear under: plain, spelled oddly, with
// bytes that are not UTF-8, and shaped like the list's own entries.
const char* const kFileNames[] = {
    "one.wav", "Two.WAV", "three four.wav", "[five].wav", "-6-.wav", "\x83\x65\x83\x58.wav", "end].wav",
};
const char* const kDirectoryNames[] = {"sub", "[d]", "-e-", "a dir", ".hidden"};

class UserRun : public WindowTest {
protected:
    void SetUp() override {
        for (const char* name : {"a.wav", "b.wav", "c.wav"}) AddWave(std::string("c/m/") + name, 2205);
        AddWave("c/m/long.wav", 4410);
        tree.File("c/m/broken.wav", "RIFF");  // gives the open error
        AddWave("c/m/sub/x.wav", 882);
        AddWave("c/root.wav", 441);
        AddWave("d/z.wav", 441);
        tree.Directory("c/m/sub/deeper");
        tree.Directory("c/media/e");
        Open("c/m");
        // A third drive, mounted inside c as removable media are, whose root
        // comes and goes during the run.
        files::InstallDriveTable({{'c', tree.Path("c")}, {'d', tree.Path("d")}, {'e', tree.Path("c/media/e")}});
        dialog().FillFileList();
    }

    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
    bool OneIn(int n) { return Pick(n) == 0; }

    // The places things appear in and vanish from: where the program is, and
    // a few folders of the tree.
    fs::path SomeFolder() {
        char here[4096];
        if (OneIn(2) && getcwd(here, sizeof here) != nullptr) return here;
        const char* const folders[] = {"c", "c/m", "c/m/sub", "d", "c/media/e"};
        return tree.Path(folders[Pick(5)]);
    }

    std::string Act();
    std::string Check();
    void Note(const std::string& event);
    std::string Recent() const;

    std::mt19937 random_{SeedFromEnvironment()};
    std::deque<std::string> recent_;
    // What the run went through, printed at its end.
    int plays_started_ = 0;
    int files_advanced_ = 0;
    int queues_ended_ = 0;
    std::set<std::string> directories_;
};

std::string UserRun::Act() {
    const int entries = static_cast<int>(Entries().size());
    const int roll = Pick(100);
    std::ostringstream event;
    if (dialog().m_bPlaying && OneIn(3)) {
        // A user listens for a while, and the queue goes on meanwhile.
        const int ms = 5 + Pick(40);
        event << "listen " << ms << " ms";
        probe::PumpFor(std::chrono::milliseconds(ms));
    } else if (roll < 30 && entries > 0) {
        const int index = Pick(entries);
        const int kind = Pick(10);
        const Qt::KeyboardModifiers modifiers = kind < 3 ? Qt::NoModifier : kind < 6 ? Qt::ShiftModifier : Qt::ControlModifier;
        event << (kind < 3 ? "click " : kind < 6 ? "shift-click " : "ctrl-click ") << index << " \"" << Entries()[index] << "\"";
        ClickEntry(index, modifiers);
    } else if (roll < 40 && entries > 0) {
        const int index = Pick(entries);
        event << "double-click " << index << " \"" << Entries()[index] << "\"";
        DoubleClickEntry(index);
    } else if (roll < 50) {
        event << "ALL";
        Click(IDC_ALL);
    } else if (roll < 54) {
        event << "CLEAR";
        Click(IDC_CLEAR);
    } else if (roll < 68) {
        event << (dialog().m_bPlaying ? "Stop" : "Play");
        Click(IDC_PLAY);
    } else if (roll < 71) {
        // Presses in a burst, each one's notices held back and posted late:
        // after the press, as late as the window system lets them come
        // before the next one.
        const int presses = 2 + Pick(5);
        event << presses << " presses of Play/Stop, their notices late";
        for (int i = 0; i < presses; ++i) {
            std::vector<media_testing::Notice> late;
            {
                media_testing::NoticeRecorder recorder;
                Click(IDC_PLAY);
                late = recorder.notices();
            }
            for (const media_testing::Notice& notice : late) {
                PostMessageA(notice.window, MM_MCINOTIFY, notice.code, notice.device);
            }
        }
        probe::PumpFor(std::chrono::milliseconds(2));
    } else if (roll < 88) {
        const int ms = 1 + Pick(25);
        event << "wait " << ms << " ms";
        probe::PumpFor(std::chrono::milliseconds(ms));
    } else if (roll < 93) {
        const fs::path file = SomeFolder() / kFileNames[Pick(std::size(kFileNames))];
        event << "file appears " << file;
        std::error_code ignored;
        if (fs::is_directory(file.parent_path(), ignored)) {
            tree.File(fs::relative(file, tree.root()).string(), wave_bytes::PcmWave16(wave_bytes::Samples16(441, 2, 9), 2, 44100));
        }
    } else if (roll < 97) {
        std::vector<fs::path> files;
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(SomeFolder(), ignored)) {
            if (entry.is_regular_file(ignored)) files.push_back(entry.path());
        }
        if (!files.empty()) {
            const fs::path& file = files[static_cast<std::size_t>(Pick(static_cast<int>(files.size())))];
            event << "file vanishes " << file;
            fs::remove(file, ignored);
        } else {
            event << "no file to remove";
        }
    } else if (roll < 99) {
        const fs::path directory = SomeFolder() / kDirectoryNames[Pick(std::size(kDirectoryNames))];
        std::error_code ignored;
        if (fs::exists(directory, ignored)) {
            event << "directory vanishes " << directory;
            fs::remove_all(directory, ignored);
        } else {
            event << "directory appears " << directory;
            fs::create_directory(directory, ignored);
        }
    } else {
        std::error_code ignored;
        const bool there = fs::exists(tree.Path("c/media/e"), ignored);
        event << (there ? "drive e goes" : "drive e comes");
        if (there) {
            fs::remove_all(tree.Path("c/media/e"), ignored);
        } else {
            tree.Directory("c/media/e");
        }
    }
    return event.str();
}

std::string UserRun::Check() {
    std::ostringstream problem;
    const bool playing = dialog().m_bPlaying;
    if (Caption() != (playing ? "Stop(&S)" : "Play(&P)")) problem << "caption \"" << Caption() << "\" while playing is " << playing << "; ";
    const int devices = media_testing::OpenDeviceCount();
    if (devices != (playing ? 1 : 0)) problem << devices << " devices open while playing is " << playing << "; ";
    const std::vector<std::string> entries = Entries();
    for (int index : Selected()) {
        if (index < 0 || index >= static_cast<int>(entries.size()) || entries[index].rfind("[", 0) == 0) {
            problem << "entry " << index << " selected; ";
        }
    }
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        if ((i < dialog().m_nWaveCount) != (entries[i].rfind(" ", 0) == 0)) problem << "entry " << i << " out of its place; ";
    }
    char here[4096];
    if (getcwd(here, sizeof here) != nullptr) {
        const std::string path = std::string(here) + "/";
        if (path.rfind(tree.Path("c/"), 0) != 0 && path.rfind(tree.Path("d/"), 0) != 0) {
            problem << "wandered out of the drives to " << here << "; ";
        }
    }
    return problem.str();
}

void UserRun::Note(const std::string& event) {
    recent_.push_back(event);
    if (recent_.size() > 25) recent_.pop_front();
}

std::string UserRun::Recent() const {
    std::string text;
    for (const std::string& event : recent_) text += "  " + event + "\n";
    return text;
}

TEST_F(UserRun, ThousandsOfEventsLeaveTheWindowTruthful) {
    const std::uint32_t seed = SeedFromEnvironment();
    const int events = EventsFromEnvironment();
    probe::MessageBoxWatcher boxes;
    for (int n = 0; n < events; ++n) {
        const bool was_playing = dialog().m_bPlaying;
        const int position = dialog().m_nQueuePos;
        const std::string event = Act();
        Note(event);
        plays_started_ += !was_playing && dialog().m_bPlaying;
        if (event != "Play" && event != "Stop" && event != "CLEAR" && dialog().m_nQueuePos > position) {
            files_advanced_ += dialog().m_nQueuePos - position;
        }
        queues_ended_ += was_playing && !dialog().m_bPlaying && event != "Stop";
        directories_.insert(DirectoryLabel());
        const std::string problem = Check();
        if (!problem.empty()) {
            FAIL() << "seed " << seed << " (MORVANE_RANDOM_SEED), event " << n + 1 << ": " << problem
                   << "\nthe last events:\n" << Recent();
        }
    }
    // A file that is broken or has gone is the only thing that may bring up a box.
    for (const probe::SeenBox& box : boxes.Seen()) {
        EXPECT_EQ(box.text, "オープンエラー - このプログラムには, 波形出力装置が必要です.") << "seed " << seed;
    }
    {
        // The queue may still be playing on the output's own clock. A notice
        // handled between the press and the release of Exit could open a
        // file that is broken or gone, and the box coming up under the mouse
        // would take the click. Notices posted before the press are handled
        // as it comes; those that come during the click are held back.
        media_testing::NoticeRecorder during_the_click;
        Click(IDCANCEL);
    }
    EXPECT_TRUE(window->Ended()) << "seed " << seed;
    EXPECT_EQ(media_testing::OpenDeviceCount(), 0) << "seed " << seed;
    std::printf("seed %u: %d events; %d plays started, the queue went on %d times and ended %d times by itself; "
                "%zu directories, %zu message boxes\n",
                seed, events, plays_started_, files_advanced_, queues_ended_, directories_.size(), boxes.Seen().size());
}

}  // namespace
}  // namespace robustness
