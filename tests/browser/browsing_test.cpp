// Entering directories and drives, ALL, CLEAR and the selection filter, as
// the user drives them with the mouse and the keyboard.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <numeric>

#include "res/resource.h"
#include "tests/browser/browser_fixture.h"
#include "tests/support/ui_probe.h"

namespace browser_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class BrowsingTest : public BrowserTest {
protected:
    // c/m holds two wave files, a text file and the subdirectory Sub.
    void OpenMusic()
    {
        tree.File("c/m/a.wav");
        tree.File("c/m/b.wav");
        tree.File("c/m/notes.txt");
        tree.File("c/m/Sub/inner.wav");
        Open("c/m");
    }
};

TEST_F(BrowsingTest, ShiftClickOverDirectoryEntriesKeepsOnlyTheFiles)
{
    OpenMusic();
    ClickEntry(0);
    ClickEntry(IndexOf("[..]"), Qt::ShiftModifier);
    EXPECT_THAT(Selected(), ElementsAre(0, 1));
    ClickEntry(IndexOf("[Sub]"), Qt::ControlModifier);
    EXPECT_THAT(Selected(), ElementsAre(0, 1));
    ClickEntry(IndexOf("[-d-]"));
    EXPECT_THAT(Selected(), IsEmpty());
}

// Regression: the filter read only the first 1024 selected entries, so a
// longer range kept the directory entries beyond them selected.
TEST_F(BrowsingTest, FilterReadsASelectionLargerThanTheQueue)
{
    for (int i = 0; i < 1100; ++i) {
        tree.File("c/m/" + std::to_string(10000 + i) + ".wav");
    }
    tree.Directory("c/m/Sub");
    Open("c/m");
    ClickEntry(0);
    PressKey(Qt::Key_End, Qt::ShiftModifier);
    std::vector<int> files(1100);
    std::iota(files.begin(), files.end(), 0);
    EXPECT_EQ(Selected(), files);
}

TEST_F(BrowsingTest, DoubleClickOnAFileChangesNothing)
{
    OpenMusic();
    const std::vector<std::string> before = Entries();
    DoubleClickEntry(1);
    EXPECT_EQ(Current(), tree.Path("c/m"));
    EXPECT_THAT(Selected(), ElementsAre(1));
    EXPECT_EQ(Entries(), before);
}

TEST_F(BrowsingTest, DoubleClickOnAFileDeletedSinceTheListingRebuildsWithoutIt)
{
    OpenMusic();
    test_files::Remove(tree.Path("c/m/b.wav"));
    DoubleClickEntry(1);
    EXPECT_EQ(Current(), tree.Path("c/m"));
    EXPECT_THAT(FileEntries(), ElementsAre(" a.wav"));
    EXPECT_THAT(Selected(), IsEmpty());
}

TEST_F(BrowsingTest, DownIntoEachKindOfNameAndBackUp)
{
    const std::string names[] = {"Sounds", "two words", "[x]", "-foo-", "x.wav", "\x83\x65\x83\x58\x83\x67"};
    for (const std::string& name : names) {
        tree.File("c/m/" + name + "/in " + name + ".wav");
    }
    Open("c/m");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const int index = IndexOf("[" + name + "]");
        ASSERT_GE(index, 0);
        DoubleClickEntry(index);
        EXPECT_EQ(Current(), tree.Path("c/m/" + name));
        EXPECT_EQ(DirectoryLabel(), tree.Path("c/m/" + name));
        EXPECT_THAT(FileEntries(), ElementsAre(" in " + name + ".wav"));
        DoubleClickEntry(IndexOf("[..]"));
        EXPECT_EQ(Current(), tree.Path("c/m"));
        EXPECT_EQ(DirectoryLabel(), tree.Path("c/m"));
    }
}

// Regression: a file named like a directory entry made the double-click on
// that directory entry count as a double-click on an existing file.
TEST_F(BrowsingTest, FileNamedLikeADirectoryEntryDoesNotBlockEnteringIt)
{
    tree.File("c/m/[Sounds]");
    tree.File("c/m/Sounds/bell.wav");
    Open("c/m");
    DoubleClickEntry(IndexOf("[Sounds]"));
    EXPECT_EQ(Current(), tree.Path("c/m/Sounds"));
    EXPECT_THAT(FileEntries(), ElementsAre(" bell.wav"));
}

TEST_F(BrowsingTest, FailedChangesAreSilentAndTheListIsRebuilt)
{
    OpenMusic();
    probe::MessageBoxWatcher boxes;
    test_files::Remove(tree.Path("c/m/Sub"));
    tree.File("c/m/new.wav");
    DoubleClickEntry(IndexOf("[Sub]"));
    EXPECT_EQ(Current(), tree.Path("c/m"));
    EXPECT_THAT(FileEntries(), ElementsAre(" a.wav", " b.wav", " new.wav"));
    EXPECT_EQ(IndexOf("[Sub]"), -1);
    EXPECT_THAT(boxes.Seen(), IsEmpty());
}

TEST_F(BrowsingTest, DriveThatHasGoneChangesNothingButRebuildsTheList)
{
    tree.File("c/m/a.wav");
    Open("c/m", {{'e', "media-e"}});  // drive e's folder does not exist
    probe::MessageBoxWatcher boxes;
    tree.File("c/m/b.wav");
    DoubleClickEntry(IndexOf("[-e-]"));
    EXPECT_EQ(Current(), tree.Path("c/m"));
    EXPECT_THAT(FileEntries(), ElementsAre(" a.wav", " b.wav"));
    EXPECT_THAT(Selected(), IsEmpty());
    EXPECT_THAT(boxes.Seen(), IsEmpty());
}

TEST_F(BrowsingTest, EachDriveKeepsItsOwnDirectory)
{
    tree.Directory("d/sounds/bells");
    OpenMusic();
    DoubleClickEntry(IndexOf("[-d-]"));
    EXPECT_EQ(Current(), tree.Path("d"));
    EXPECT_EQ(DirectoryLabel(), tree.Path("d"));
    EXPECT_EQ(IndexOf("[..]"), -1);
    DoubleClickEntry(IndexOf("[sounds]"));
    EXPECT_EQ(DirectoryLabel(), tree.Path("d/sounds"));

    DoubleClickEntry(IndexOf("[-c-]"));
    EXPECT_EQ(Current(), tree.Path("c/m"));
    EXPECT_EQ(DirectoryLabel(), tree.Path("c/m"));
    EXPECT_THAT(FileEntries(), ElementsAre(" a.wav", " b.wav"));

    DoubleClickEntry(IndexOf("[-d-]"));
    EXPECT_EQ(Current(), tree.Path("d/sounds"));
    EXPECT_THAT(OtherEntries(), ElementsAre("[..]", "[bells]", "[-c-]", "[-d-]"));
}

TEST_F(BrowsingTest, DirectoriesClosedToTheUser)
{
    OpenMusic();
    tree.File("c/m/locked/hidden-from-view.wav");
    tree.File("c/m/closed/inside.wav");
    ASSERT_EQ(::chmod(tree.Path("c/m/locked").c_str(), 0311), 0);  // may be entered, not read
    ASSERT_EQ(::chmod(tree.Path("c/m/closed").c_str(), 0600), 0);  // may not be entered
    dialog().FillFileList();
    test_files::AsUnprivilegedUser nobody;
    if (!nobody.Active()) {
        GTEST_SKIP() << "cannot check permissions as an ordinary user here";
    }
    DoubleClickEntry(IndexOf("[closed]"));
    EXPECT_EQ(Current(), tree.Path("c/m"));
    EXPECT_THAT(FileEntries(), ElementsAre(" a.wav", " b.wav"));

    DoubleClickEntry(IndexOf("[locked]"));
    EXPECT_EQ(Current(), tree.Path("c/m/locked"));
    EXPECT_EQ(DirectoryLabel(), tree.Path("c/m/locked"));
    EXPECT_THAT(Entries(), testing::UnorderedElementsAre("[-c-]", "[-d-]", "[..]"));
    DoubleClickEntry(IndexOf("[..]"));
    EXPECT_EQ(Current(), tree.Path("c/m"));
    EXPECT_THAT(FileEntries(), ElementsAre(" a.wav", " b.wav"));
}

TEST_F(BrowsingTest, AllSelectsEveryFileAndClearDeselectsThem)
{
    OpenMusic();
    window->Click(IDC_ALL);
    EXPECT_THAT(Selected(), ElementsAre(0, 1));
    dialog().m_nQueueCount = 3;
    dialog().m_nQueuePos = 1;
    window->Click(IDC_CLEAR);
    EXPECT_THAT(Selected(), IsEmpty());
    EXPECT_EQ(dialog().m_nQueuePos, 3);  // the queue counts as played out
}

TEST_F(BrowsingTest, AllWithoutWaveFilesSelectsNothing)
{
    tree.Directory("c/m/Sub");
    Open("c/m");
    window->Click(IDC_ALL);
    EXPECT_THAT(Selected(), IsEmpty());
}

// Playback is not driven here: the flag alone is what these handlers read.
TEST_F(BrowsingTest, WhilePlayingOnlyTheSelectionFilterActs)
{
    OpenMusic();
    dialog().m_nQueueCount = 2;
    dialog().m_nQueuePos = 1;
    dialog().m_bPlaying = TRUE;

    DoubleClickEntry(IndexOf("[Sub]"));
    EXPECT_EQ(Current(), tree.Path("c/m"));
    EXPECT_EQ(DirectoryLabel(), tree.Path("c/m"));

    ClickEntry(0);
    ClickEntry(IndexOf("[..]"), Qt::ShiftModifier);
    EXPECT_THAT(Selected(), ElementsAre(0, 1));
    window->Click(IDC_CLEAR);
    EXPECT_THAT(Selected(), ElementsAre(0, 1));
    EXPECT_EQ(dialog().m_nQueuePos, 1);

    ClickEntry(1);
    EXPECT_THAT(Selected(), ElementsAre(1));
    window->Click(IDC_ALL);
    EXPECT_THAT(Selected(), ElementsAre(1));

    dialog().m_bPlaying = FALSE;
}

}  // namespace
}  // namespace browser_test
