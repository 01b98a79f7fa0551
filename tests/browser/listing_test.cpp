// The listing of the current directory, from real trees: file entries first
// in their order, then directories and drives; the Directory label.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>

#include <sys/stat.h>

#include "platform/files/current_dir.h"
#include "platform/files/directory_snapshot.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "res/resource.h"
#include "tests/browser/browser_fixture.h"
#include "tests/support/ui_probe.h"

namespace browser_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST_F(BrowserTest, FileEntriesFirstThenDirectoriesAndDrives)
{
    tree.File("c/music/b.wav");
    tree.File("c/music/A.wav");
    tree.Directory("c/music/Zed");
    tree.File("c/music/notes.txt");
    Open("c/music");
    EXPECT_EQ(dialog().m_nWaveCount, 2);
    EXPECT_THAT(FileEntries(), ElementsAre(" A.wav", " b.wav"));
    EXPECT_THAT(OtherEntries(), ElementsAre("[..]", "[-c-]", "[-d-]", "[Zed]"));
    EXPECT_THAT(Selected(), IsEmpty());
    EXPECT_EQ(DirectoryLabel(), tree.Path("c/music"));
}

TEST_F(BrowserTest, EmptyDirectoryListsTheWayUpAndTheDrives)
{
    Open("c/empty");
    EXPECT_EQ(dialog().m_nWaveCount, 0);
    EXPECT_THAT(OtherEntries(), ElementsAre("[..]", "[-c-]", "[-d-]"));
}

TEST_F(BrowserTest, DriveRootListsNoWayUp)
{
    tree.Directory("c/music");
    Open("c");
    EXPECT_THAT(OtherEntries(), ElementsAre("[-c-]", "[-d-]", "[music]"));
    EXPECT_EQ(DirectoryLabel(), tree.Path("c"));
}

TEST_F(BrowserTest, SpellingsHiddenNamesAndDirectoryNamedLikeAWaveFile)
{
    tree.File("c/m/a.WAV");
    tree.File("c/m/b.wav");
    tree.File("c/m/.hidden.wav");
    tree.Directory("c/m/x.wav");
    tree.Directory("c/m/.cache");
    Open("c/m");
    EXPECT_EQ(dialog().m_nWaveCount, 4);
    EXPECT_THAT(FileEntries(), testing::UnorderedElementsAre(" a.WAV", " b.wav", " .hidden.wav", " x.wav"));
    EXPECT_THAT(OtherEntries(), ElementsAre("[..]", "[.cache]", "[-c-]", "[-d-]", "[x.wav]"));
}

TEST_F(BrowserTest, NamesAreListedByteExact)
{
    const std::string cp932 = "\x83\x65\x83\x58\x83\x67";  // not UTF-8
    const std::string japanese = "\xE6\xB3\xA2\xE5\xBD\xA2";  // UTF-8
    const std::string names[] = {"two words.wav", "[x] -y-.wav", japanese + ".wav", cp932 + ".wav"};
    for (const std::string& name : names) {
        tree.File("c/m/" + name);
    }
    tree.Directory("c/m/[inner] dir");
    tree.Directory("c/m/" + cp932);
    Open("c/m");
    std::vector<std::string> files = FileEntries();
    std::sort(files.begin(), files.end());
    std::vector<std::string> expected;
    for (const std::string& name : names) {
        expected.push_back(" " + name);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files, expected);
    EXPECT_THAT(OtherEntries(), ElementsAre("[..]", "[[inner] dir]", "[-c-]", "[-d-]", "[" + cp932 + "]"));
}

TEST_F(BrowserTest, DirectoryLabelShowsBytesDecoded)
{
    const std::string cp932 = "\x83\x65\x83\x58\x83\x67";
    Open("c/" + cp932);
    EXPECT_EQ(DirectoryLabel(), tree.Path("c/" + cp932));
    const std::string seen = probe::VisibleText(window->Item(IDC_DIRECTORY));
    EXPECT_NE(seen.find("\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88"), std::string::npos) << seen;  // テスト
}

TEST_F(BrowserTest, PathLongerThanANameBufferIsShownWhole)
{
    std::string relative = "c";
    while (relative.size() < 300) {
        relative += "/a-folder-with-a-long-name";
    }
    tree.File(relative + "/deep.wav");
    Open(relative);
    EXPECT_EQ(DirectoryLabel(), tree.Path(relative));
    EXPECT_THAT(FileEntries(), ElementsAre(" deep.wav"));
}

// The listing reads the folder once for its two searches; the next listing
// reads it again and shows what another program has changed meanwhile, even
// when that program dated the folder back to the time it had.
TEST_F(BrowserTest, TheNextListingShowsWhatAnotherProgramChanged)
{
    tree.File("c/m/a.wav");
    tree.File("c/m/b.wav");
    tree.Directory("c/m/old");
    tree.Age("c/m");
    test_files::WaitUntilStampsAreOlderThan(tree.Path("c/m"), files::DirectorySnapshot::same_stamp_margin_ms);
    Open("c/m");
    ASSERT_THAT(FileEntries(), ElementsAre(" a.wav", " b.wav"));
    ASSERT_TRUE(test_files::AsAnotherProgram("cd '" + tree.Path("c/m") + "' && : > c.wav && rm b.wav && mkdir new && " +
                                             "rmdir old && touch -d @" + std::to_string(test_files::AgedSeconds()) +
                                             " ."));
    dialog().FillFileList();
    EXPECT_EQ(dialog().m_nWaveCount, 2);
    EXPECT_THAT(FileEntries(), ElementsAre(" a.wav", " c.wav"));
    EXPECT_THAT(OtherEntries(), ElementsAre("[..]", "[-c-]", "[-d-]", "[new]"));
}

TEST_F(BrowserTest, ListingClearsTheSelection)
{
    tree.File("c/m/a.wav");
    tree.File("c/m/b.wav");
    Open("c/m");
    dialog().m_lstFiles.SetSel(0, TRUE);
    dialog().m_lstFiles.SetSel(1, TRUE);
    dialog().FillFileList();
    EXPECT_THAT(Selected(), IsEmpty());
    EXPECT_THAT(FileEntries(), ElementsAre(" a.wav", " b.wav"));
}

// A handler that arrives while the list is being built must wait for it:
// ALL posted before the listing finds the whole new list once it runs.
TEST_F(BrowserTest, ListingLetsNoOtherEventThrough)
{
    for (int i = 0; i < 300; ++i) {
        tree.File("c/m/" + std::to_string(1000 + i) + ".wav");
    }
    Open("c/m");
    PostMessageA(window->hwnd(), WM_COMMAND, MAKEWPARAM(IDC_ALL, BN_CLICKED), 0);
    dialog().FillFileList();
    EXPECT_THAT(Selected(), IsEmpty());
    ASSERT_TRUE(probe::PumpUntil([&] { return !Selected().empty(); }));
    EXPECT_EQ(Selected().size(), 300u);
}

TEST_F(BrowserTest, WaitCursorIsGoneAfterTheListing)
{
    tree.File("c/m/a.wav");
    Open("c/m");
    dialog().FillFileList();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(BrowserTest, UnreadableDirectoryStillListsTheWayUp)
{
    tree.File("c/m/locked/inside.wav");
    tree.Directory("c/m/locked/sub");
    ASSERT_EQ(::chmod(tree.Path("c/m/locked").c_str(), 0311), 0);
    Open("c/m/locked");
    test_files::AsUnprivilegedUser nobody;
    if (!nobody.Active()) {
        GTEST_SKIP() << "cannot check permissions as an ordinary user here";
    }
    dialog().FillFileList();
    EXPECT_EQ(dialog().m_nWaveCount, 0);
    EXPECT_THAT(OtherEntries(), ElementsAre("[..]", "[-c-]", "[-d-]"));
    EXPECT_EQ(DirectoryLabel(), tree.Path("c/m/locked"));
}

TEST_F(BrowserTest, RemovedDirectoryKeepsTheLabelItShowed)
{
    tree.File("c/m/gone/a.wav");
    Open("c/m/gone");
    test_files::Remove(tree.Path("c/m/gone"));
    dialog().FillFileList();
    EXPECT_EQ(DirectoryLabel(), tree.Path("c/m/gone"));
    EXPECT_EQ(dialog().m_nWaveCount, 0);
    // The way up out of the removed directory still leads to its parent.
    EXPECT_THAT(OtherEntries(), ElementsAre("[..]", "[-c-]", "[-d-]"));
    DoubleClickEntry(IndexOf("[..]"));
    EXPECT_EQ(DirectoryLabel(), tree.Path("c/m"));
    EXPECT_THAT(OtherEntries(), ElementsAre("[..]", "[-c-]", "[-d-]"));
}

}  // namespace
}  // namespace browser_test
