// Every name the file system can hold, in the real main window: bytes that
// are not UTF-8 (code page 932, whose second bytes include "\"), spaces
// where names seldom have them, brackets and dashes at either end, the
// longest name, control characters, the separators and wildcards of other
// systems. Each lists byte for byte, plays, and is shown by its own name; a
// directory of each name can be entered; a directory named like a drive
// entry is told apart from the drive as far as its text allows.
#include "tests/robustness/wave_bytes.h"
#include "tests/robustness/window_fixture.h"

#include "platform/media/testing.h"
#include "res/resource.h"
#include "tests/media/wave_fixtures.h"
#include "tests/support/ui_probe.h"

#include <gmock/gmock.h>

#include <unistd.h>

#include <algorithm>
#include <map>
#include <set>

namespace robustness {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

const std::string kCp932 = "\x83\x65\x83\x58\x83\x67";  // "テスト"
const std::string kCp932Backslash = "\x95\x5C\x8E\xA6";  // "表示": its second byte is "\"

const std::vector<std::string>& FileNames() {
    static const std::vector<std::string> names = {
        kCp932 + ".wav",
        kCp932Backslash + ".wav",
        "\xE6\xB3\xA2\xE5\xBD\xA2.wav",  // UTF-8
        " leading space.wav",
        "two  spaces .wav",
        "[lead.wav",
        "trail].wav",
        "]lead.wav",
        "trail[.wav",
        "[both].wav",
        "-lead.wav",
        "trail-.wav",
        "-c-.wav",
        "[-c-].wav",
        std::string(251, 'n') + ".wav",  // 255 bytes, the most a name holds
        "new\nline.wav",
        "tab\there.wav",
        "back\\slash.wav",
        "c:colon.wav",
        "q*.wav",
        "q?.wav",
        "qq.wav",
        "%s%n.wav",
        ".wav",
    };
    return names;
}

class Names : public WindowTest {};

TEST_F(Names, EveryFileNameListsPlaysAndShowsItself) {
    // The output plays what the test pulls, a little at a time between
    // looks at the window, so that what is heard and what is seen do not
    // depend on how the machine schedules the decoders.
    media_testing::PulledOutput output;
    // Names a search could take for patterns or paths play long enough to
    // be seen in the label.
    const std::set<std::string> watched = {kCp932Backslash + ".wav", "back\\slash.wav", "c:colon.wav", "q*.wav", "q?.wav",
                                           "%s%n.wav"};
    std::map<std::string, std::vector<float>> sound_of;
    for (const std::string& name : FileNames()) {
        sound_of[name] = wave_bytes::Heard16(AddWave("c/m/" + name, watched.count(name) ? 11025 : 441), 2, 2);
    }
    Open("c/m");
    probe::MessageBoxWatcher boxes;

    ASSERT_EQ(dialog().m_nWaveCount, static_cast<int>(FileNames().size()));
    std::vector<std::string> listed;
    for (int i = 0; i < dialog().m_nWaveCount; ++i) listed.push_back(Entries()[i].substr(1));
    std::vector<std::string> expected = FileNames();
    std::sort(listed.begin(), listed.end());
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(listed, expected) << "each name once, byte for byte";

    // All of them, in list order, each shown by its own name while it plays.
    std::vector<std::string> order;
    for (int i = 0; i < dialog().m_nWaveCount; ++i) order.push_back(Entries()[i].substr(1));
    Click(IDC_ALL);
    Click(IDC_PLAY);
    std::vector<std::string> wrong_labels;
    std::set<std::string> seen_playing;
    auto label_true = [&] {
        if (dialog().m_bPlaying && dialog().m_nQueuePos >= 1) {
            const std::string playing = dialog().m_szQueueName[dialog().m_nQueuePos - 1];
            seen_playing.insert(playing);
            if (PlayFileLabel() != playing) wrong_labels.push_back(PlayFileLabel() + " for " + playing);
        }
        return !dialog().m_bPlaying && Caption() == "Play(&P)";
    };
    ASSERT_TRUE(WaitFor([&] {
        output.PullReady(441);
        return label_true();
    }));
    ASSERT_TRUE(output.PullUntilIdle());
    EXPECT_THAT(wrong_labels, IsEmpty());
    for (const std::string& name : watched) EXPECT_THAT(seen_playing, Contains(name));
    EXPECT_THAT(boxes.Seen(), IsEmpty());
    EXPECT_THAT(Selected(), IsEmpty());
    EXPECT_EQ(PlayFileLabel(), "");

    std::vector<float> played;
    for (const std::string& name : order) played.insert(played.end(), sound_of[name].begin(), sound_of[name].end());
    const std::vector<float> heard = media_test::Heard(output).samples;
    ASSERT_GE(heard.size(), played.size());
    EXPECT_TRUE(std::equal(played.begin(), played.end(), heard.begin())) << "every file whole, in list order";
}

TEST_F(Names, EveryDirectoryNameListsAndLeadsIn) {
    const std::vector<std::string> names = {
        kCp932, kCp932Backslash, " leading space", "trailing space ", "[x]", "]x[", "[", "]", "-", "--", "-ab-",
        std::string(255, 'd'), "new\nline", "back\\slash", "c:", "*", "...", ".hidden", "x.wav",
    };
    for (const std::string& name : names) AddWave("c/m/" + name + "/in.wav", 441);
    Open("c/m");
    probe::MessageBoxWatcher boxes;
    for (const std::string& name : names) {
        SCOPED_TRACE(testing::PrintToString(name));
        const int index = IndexOf("[" + name + "]");
        ASSERT_GE(index, dialog().m_nWaveCount);
        DoubleClickEntry(index);
        EXPECT_EQ(DirectoryLabel(), tree.Path("c/m/" + name));
        ASSERT_EQ(dialog().m_nWaveCount, 1);
        EXPECT_EQ(Entries()[0], " in.wav");
        ClickEntry(0);
        Click(IDC_PLAY);
        EXPECT_EQ(Caption(), "Stop(&S)");
        EXPECT_TRUE(WaitUntilIdle());
        DoubleClickEntry(IndexOf("[..]"));
        EXPECT_EQ(DirectoryLabel(), tree.Path("c/m"));
    }
    EXPECT_THAT(boxes.Seen(), IsEmpty());
}

// "[-c-]" names both the directory -c- and the drive c, and the text is all
// the list keeps: both entries lead to drive c. The directory is still
// listed, and its bracketed neighbour "[-c-]" (a directory "[[-c-]]") leads in.
TEST_F(Names, ADirectoryNamedLikeADriveEntryIsListedAndLeadsToThatDrive) {
    AddWave("d/m/-c-/in.wav", 441);
    AddWave("d/m/[-c-]/in.wav", 441);
    AddWave("c/root.wav", 441);
    Open("d/m");
    const std::vector<std::string> entries = Entries();
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "[-c-]"), 2) << "the directory and the drive";
    EXPECT_THAT(entries, Contains("[[-c-]]"));

    DoubleClickEntry(static_cast<int>(std::find(entries.begin(), entries.end(), "[-c-]") - entries.begin()));
    EXPECT_EQ(DirectoryLabel(), tree.Path("c"));
    EXPECT_THAT(Entries(), Contains(" root.wav"));
    DoubleClickEntry(IndexOf("[-d-]"));
    EXPECT_EQ(DirectoryLabel(), tree.Path("d/m"));
    DoubleClickEntry(IndexOf("[[-c-]]"));
    EXPECT_EQ(DirectoryLabel(), tree.Path("d/m/[-c-]"));
    EXPECT_THAT(Entries(), Contains(" in.wav"));
}

}  // namespace
}  // namespace robustness
