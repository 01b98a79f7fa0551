#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/files/current_dir.h"
#include "platform/files/directory_snapshot.h"
#include "platform/files/drives.h"
#include "platform/files/find_file.h"
#include "tests/files/search_helpers.h"
#include "tests/files/silent_share.h"
#include "tests/files/temp_tree.h"

namespace {

using test_files::Found;
using test_files::Names;
using test_files::SearchAll;
using testing::ElementsAre;
using testing::Pair;
using testing::UnorderedElementsAre;
using testing::UnorderedElementsAreArray;

constexpr DWORD kFile = FILE_ATTRIBUTE_NORMAL;
constexpr DWORD kDirectory = FILE_ATTRIBUTE_DIRECTORY;
constexpr DWORD kHidden = FILE_ATTRIBUTE_HIDDEN;

// A tree whose folder "music" is the current directory; drive c is the
// tree's root, so "music" is not a drive root.
class SearchTest : public testing::Test {
protected:
    void SetUp() override
    {
        tree.Directory("music");
        files::InstallDriveTable({{'c', tree.root()}});
        ASSERT_EQ(_chdir(tree.Path("music").c_str()), 0);
    }
    void TearDown() override { files::InstallSystemDriveTable(); }

    test_files::KeepCurrentDirectory keep;
    test_files::TempTree tree;
};

TEST_F(SearchTest, WavPatternFindsEverySpellingHiddenFilesAndDirectories)
{
    tree.File("music/b.wav");
    tree.File("music/a.WAV");
    tree.File("music/.hidden.wav");
    tree.Directory("music/x.wav");
    tree.File("music/notes.txt");
    tree.File("music/long.wavx");
    EXPECT_THAT(SearchAll("*.wav"),
                UnorderedElementsAre(Pair("b.wav", kFile), Pair("a.WAV", kFile), Pair(".hidden.wav", kHidden),
                                     Pair("x.wav", kDirectory)));
}

TEST_F(SearchTest, StarReportsDotAndDotDotFirstThenEverything)
{
    tree.File("music/a.wav");
    tree.Directory("music/Sounds");
    tree.Directory("music/.cache");
    const Found found = SearchAll("*");
    ASSERT_GE(found.size(), 2u);
    EXPECT_THAT(Found(found.begin(), found.begin() + 2), ElementsAre(Pair(".", kDirectory), Pair("..", kDirectory)));
    EXPECT_THAT(Found(found.begin() + 2, found.end()),
                UnorderedElementsAre(Pair("a.wav", kFile), Pair("Sounds", kDirectory),
                                     Pair(".cache", kDirectory | kHidden)));
}

TEST_F(SearchTest, DriveRootReportsNoDotDot)
{
    tree.Directory("sub");
    ASSERT_EQ(_chdir(tree.root().c_str()), 0);
    EXPECT_THAT(Names(SearchAll("*")), UnorderedElementsAre(".", "music", "sub"));
}

TEST_F(SearchTest, BracketsAndOtherBytesAreLiteral)
{
    tree.File("music/[a].wav");
    tree.File("music/a.wav");
    tree.File("music/-x- y.wav");
    tree.File("music/\x83\x65\x83\x58\x83\x67.wav");  // not UTF-8: CP932 bytes
    tree.File("music/\xE9\x9F\xB3.wav");              // UTF-8 Japanese
    EXPECT_THAT(Names(SearchAll("[a].wav")), ElementsAre("[a].wav"));
    EXPECT_THAT(Names(SearchAll("*.wav")),
                UnorderedElementsAre("[a].wav", "a.wav", "-x- y.wav", "\x83\x65\x83\x58\x83\x67.wav",
                                     "\xE9\x9F\xB3.wav"));
}

TEST_F(SearchTest, NameWithoutWildcardsFindsExactSpellingFirst)
{
    tree.File("music/Chime.wav");
    tree.File("music/chime.wav");
    tree.File("music/CHIME.WAV");
    EXPECT_THAT(Names(SearchAll("chime.wav")), ElementsAre("chime.wav", testing::_, testing::_));
    EXPECT_THAT(Names(SearchAll("Chime.wav")), UnorderedElementsAre("Chime.wav", "chime.wav", "CHIME.WAV"));
    EXPECT_EQ(Names(SearchAll("Chime.wav")).front(), "Chime.wav");
    EXPECT_THAT(Names(SearchAll("cHiMe.WaV")), UnorderedElementsAre("Chime.wav", "chime.wav", "CHIME.WAV"));
}

// Names may hold the wildcard characters here: such a file, asked for by its
// own name, must come first, ahead of the other names its pattern matches.
TEST_F(SearchTest, NameHoldingWildcardsIsFoundAsItselfFirst)
{
    tree.File("music/whatX.wav");
    tree.File("music/what?.wav");
    tree.File("music/what*.wav");
    EXPECT_EQ(Names(SearchAll("what?.wav")).front(), "what?.wav");
    EXPECT_THAT(Names(SearchAll("what?.wav")), UnorderedElementsAre("what?.wav", "whatX.wav", "what*.wav"));
    EXPECT_EQ(Names(SearchAll("what*.wav")).front(), "what*.wav");
}

TEST_F(SearchTest, SearchInNamedDirectory)
{
    tree.File("music/inner/deep.wav");
    EXPECT_THAT(Names(SearchAll("inner/*.wav")), ElementsAre("deep.wav"));
    EXPECT_THAT(Names(SearchAll((tree.Path("music/inner") + "/*.WAV").c_str())), ElementsAre("deep.wav"));
}

TEST_F(SearchTest, NothingMatchingGivesInvalidHandle)
{
    tree.File("music/a.txt");
    WIN32_FIND_DATAA data;
    EXPECT_EQ(FindFirstFileA("*.wav", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(FindFirstFileA("missing.wav", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(FindFirstFileA("nowhere/*", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(FindFirstFileA("", &data), INVALID_HANDLE_VALUE);
}

TEST_F(SearchTest, SymbolicLinksReportWhatTheyLeadTo)
{
    tree.Directory("elsewhere");
    tree.Link("music/linked", "../elsewhere");
    tree.Link("music/broken.wav", "../gone.wav");
    EXPECT_THAT(SearchAll("*"), UnorderedElementsAre(Pair(".", kDirectory), Pair("..", kDirectory),
                                                     Pair("linked", kDirectory), Pair("broken.wav", kFile)));
    EXPECT_EQ(GetFileAttributesA("linked"), kDirectory);
}

TEST_F(SearchTest, UnreadableDirectoryStillOffersTheWayUp)
{
    tree.File("music/locked/inside.wav");
    ASSERT_EQ(::chmod(tree.Path("music/locked").c_str(), 0311), 0);
    test_files::AsUnprivilegedUser nobody;
    if (!nobody.Active()) {
        GTEST_SKIP() << "cannot check permissions as an ordinary user here";
    }
    ASSERT_EQ(_chdir("locked"), 0);
    EXPECT_THAT(SearchAll("*"), ElementsAre(Pair(".", kDirectory), Pair("..", kDirectory)));
    EXPECT_THAT(SearchAll("*.wav"), ElementsAre());
}

// A medium unmounted while a folder of it is current (as when it is pulled
// out) leaves that folder in a file system of its own, whose root is its own
// parent. Made in a child with a mount namespace of its own; the child's exit
// code is the number of the first check that failed.
TEST_F(SearchTest, DetachedFileSystemRootOffersNoWayUp)
{
    tree.Directory("music/point");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("none", "point", "tmpfs", 0, nullptr) != 0 || ::mkdir("point/inner", 0755) != 0) {
            ::_exit(77);
        }
        if (_chdir("point") != 0 || ::umount2(".", MNT_DETACH) != 0) {
            ::_exit(77);
        }
        if (Names(SearchAll("*")) != std::vector<std::string>{".", "inner"}) {
            ::_exit(1);
        }
        if (_chdir("inner") != 0 || Names(SearchAll("*")) != std::vector<std::string>{".", ".."}) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) {
        GTEST_SKIP() << "no mount namespace of its own can be made here";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the root offers \"..\"; 2: a folder below it does not";
}

// A medium mounted over the current directory, a drive's root, leaves that
// directory where it was: a folder below the medium's mount point, which
// still leads up. Made in a child with a mount namespace of its own.
TEST_F(SearchTest, DirectoryUnderAMediumMountedOverItStillOffersTheWayUp)
{
    tree.Directory("music/point/old");
    files::InstallDriveTable({{'c', tree.root()}, {'d', tree.Path("music/point")}});
    ASSERT_EQ(_chdir(tree.Path("music/point").c_str()), 0);
    ASSERT_THAT(Names(SearchAll("*")), ElementsAre(".", "old"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("none", tree.Path("music/point").c_str(), "tmpfs", 0, nullptr) != 0) {
            ::_exit(77);
        }
        ::_exit(Names(SearchAll("*")) == std::vector<std::string>{".", "..", "old"} ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) {
        GTEST_SKIP() << "no mount namespace of its own can be made here";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the folder under the medium offers no \"..\"";
}

// A drive whose server has stopped answering (a network share) must not
// hold up a search anywhere else: the search asks nothing of other drives.
TEST_F(SearchTest, DriveWhoseServerIsSilentDoesNotHoldUpASearchElsewhere)
{
    tree.Directory("share");
    tree.File("music/a.wav");
    files::InstallDriveTable({{'c', tree.root()}, {'d', tree.Path("share")}});
    ASSERT_EQ(_chdir(tree.Path("music").c_str()), 0);
    test_files::SilentShare share;
    share.point = tree.Path("share");
    const test_files::SilentShareRun run = test_files::RunBesideSilentShare(share, [] {
        const bool listed = Names(SearchAll("*")) == std::vector<std::string>{".", "..", "a.wav"} &&
                            Names(SearchAll("*.wav")) == std::vector<std::string>{"a.wav"};
        return listed ? 0 : 1;
    });
    if (run.exit_code == test_files::kNoSilentShare) {
        GTEST_SKIP() << "no FUSE file system of its own can be mounted here";
    }
    EXPECT_FALSE(run.asked) << "the search waited for the silent share";
    EXPECT_EQ(run.exit_code, 0) << "the search did not report \".\", \"..\" and a.wav";
}

TEST_F(SearchTest, AttributesAskedRightAfterAReportMatchAFreshLookup)
{
    tree.File("music/a.wav");
    tree.File("music/.b");
    tree.Directory("music/Sub");
    WIN32_FIND_DATAA data;
    const HANDLE search = FindFirstFileA("*", &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    Found reported;
    do {
        reported.emplace_back(data.cFileName, GetFileAttributesA(data.cFileName));
    } while (FindNextFileA(search, &data));
    EXPECT_TRUE(FindClose(search));
    EXPECT_FALSE(FindClose(search));
    for (const auto& [name, attributes] : reported) {
        EXPECT_EQ(attributes, GetFileAttributesA(name.c_str())) << name;
    }
    EXPECT_EQ(reported.size(), 5u);
}

// A remembered answer must not outlive the directory it was read in: the same
// name in the next directory is another file.
TEST_F(SearchTest, AttributesAfterChangeOfDirectoryAreLookedUpAfresh)
{
    tree.Directory("music/same");
    tree.File("other/same");
    WIN32_FIND_DATAA data;
    const HANDLE search = FindFirstFileA("same", &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    ASSERT_EQ(data.dwFileAttributes, kDirectory);
    ASSERT_EQ(_chdir("../other"), 0);
    EXPECT_EQ(GetFileAttributesA("same"), kFile);
    FindClose(search);
}

TEST_F(SearchTest, AttributesOfMissingNames)
{
    EXPECT_EQ(GetFileAttributesA("missing"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA(""), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA(nullptr), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA(".."), kDirectory);
}

// A search reads the directory once for two searches in a row; whatever
// another program changed in between, the second search must see it: a name
// added, removed or renamed, and a change whose author then dated the
// folder back to the time it had.
struct OtherProgramChange {
    const char* name;
    const char* command;
    std::vector<std::string> names_after;
};

class ChangesBetweenSearches : public SearchTest, public testing::WithParamInterface<OtherProgramChange> {};

TEST_P(ChangesBetweenSearches, TheNextSearchSeesThem)
{
    const OtherProgramChange& change = GetParam();
    tree.File("music/a.wav");
    tree.File("music/b.wav");
    tree.Age("music");
    // Only a reading of a folder left alone for a moment is kept for the next
    // search, which is the case this is about.
    test_files::WaitUntilStampsAreOlderThan(tree.Path("music"), files::DirectorySnapshot::same_stamp_margin_ms);
    EXPECT_THAT(Names(SearchAll("*.wav")), UnorderedElementsAre("a.wav", "b.wav"));
    const std::string command = "cd '" + tree.Path("music") + "' && " + change.command + " && touch -d @" +
                                std::to_string(test_files::AgedSeconds()) + " .";
    ASSERT_TRUE(test_files::AsAnotherProgram(command));
    std::vector<std::string> after = Names(SearchAll("*"));
    std::erase_if(after, [](const std::string& name) { return name == "." || name == ".."; });
    EXPECT_THAT(after, UnorderedElementsAreArray(change.names_after));
}

INSTANTIATE_TEST_SUITE_P(Search, ChangesBetweenSearches,
                         testing::Values(OtherProgramChange{"AddedFile", ": > c.wav", {"a.wav", "b.wav", "c.wav"}},
                                         OtherProgramChange{"AddedDirectory", "mkdir sub", {"a.wav", "b.wav", "sub"}},
                                         OtherProgramChange{"RemovedFile", "rm a.wav", {"b.wav"}},
                                         OtherProgramChange{"Renamed", "mv a.wav z.wav", {"b.wav", "z.wav"}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
