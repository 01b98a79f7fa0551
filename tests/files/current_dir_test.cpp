#include <gtest/gtest.h>

#include <limits.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/files/current_dir.h"
#include "platform/files/drives.h"
#include "tests/files/temp_tree.h"

namespace {

std::string Current()
{
    char buffer[4096];
    return _getcwd(buffer, sizeof buffer) == nullptr ? std::string("<unreadable>") : std::string(buffer);
}

// Three drives on folders of a temporary tree: c, d and e.
class DrivesTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* folder : {"c/home/music", "d/sounds/bells", "e", "usb", "usb2/deep"}) {
            tree.Directory(folder);
        }
        files::InstallDriveTable({{'c', tree.Path("c")}, {'d', tree.Path("d")}, {'e', tree.Path("e")}});
        ASSERT_EQ(_chdir(tree.Path("c/home").c_str()), 0);
    }
    void TearDown() override { files::InstallSystemDriveTable(); }

    test_files::KeepCurrentDirectory keep;
    test_files::TempTree tree;
};

TEST_F(DrivesTest, LettersOfTheTableInOrder)
{
    EXPECT_EQ(DriveLetters(), "cde");
    files::InstallDriveTable({{'e', tree.Path("e")}, {'c', tree.Path("c")}});
    EXPECT_EQ(DriveLetters(), "ce");
}

TEST_F(DrivesTest, EachDriveKeepsItsOwnDirectory)
{
    EXPECT_EQ(_getdrive(), 3);
    ASSERT_EQ(_chdir(tree.Path("d/sounds/bells").c_str()), 0);
    EXPECT_EQ(_getdrive(), 4);
    ASSERT_EQ(_chdir(".."), 0);

    ASSERT_EQ(_chdrive(3), 0);
    EXPECT_EQ(Current(), tree.Path("c/home"));
    ASSERT_EQ(_chdrive(5), 0);
    EXPECT_EQ(Current(), tree.Path("e"));
    ASSERT_EQ(_chdrive(4), 0);
    EXPECT_EQ(Current(), tree.Path("d/sounds"));
    EXPECT_EQ(_getdrive(), 4);
}

TEST_F(DrivesTest, DriveOfADirectoryGoesByWholeComponents)
{
    files::InstallDriveTable({{'c', tree.root()}, {'d', tree.Path("usb")}, {'e', tree.Path("usb2")}});
    ASSERT_EQ(_chdir(tree.Path("usb2/deep").c_str()), 0);
    EXPECT_EQ(_getdrive(), 5);
    ASSERT_EQ(_chdir(tree.Path("usb").c_str()), 0);
    EXPECT_EQ(_getdrive(), 4);
    ASSERT_EQ(_chdir(tree.Path("c").c_str()), 0);
    EXPECT_EQ(_getdrive(), 3);
    ASSERT_EQ(_chdrive(5), 0);
    EXPECT_EQ(Current(), tree.Path("usb2/deep"));
}

TEST_F(DrivesTest, ChangeToAMissingOrGoneDriveChangesNothing)
{
    const std::string before = Current();
    for (int drive : {0, 1, 2, 6, 26, 27, 31, -1}) {
        errno = 0;
        EXPECT_EQ(_chdrive(drive), -1) << drive;
        EXPECT_EQ(errno, EACCES) << drive;
        EXPECT_EQ(Current(), before) << drive;
    }
    test_files::Remove(tree.Path("e"));
    EXPECT_EQ(_chdrive(5), -1);
    EXPECT_EQ(Current(), before);
}

TEST_F(DrivesTest, DriveWhoseDirectoryWasRemovedStartsAtItsRoot)
{
    ASSERT_EQ(_chdir(tree.Path("d/sounds/bells").c_str()), 0);
    ASSERT_EQ(_chdrive(3), 0);
    test_files::Remove(tree.Path("d/sounds"));
    ASSERT_EQ(_chdrive(4), 0);
    EXPECT_EQ(Current(), tree.Path("d"));
}

TEST_F(DrivesTest, FailedChangeOfDirectoryChangesNothing)
{
    tree.File("c/home/plain.wav");
    const std::string before = Current();
    for (const char* path : {"missing", "plain.wav", ""}) {
        EXPECT_EQ(_chdir(path), -1) << path;
        EXPECT_EQ(Current(), before) << path;
    }
    EXPECT_EQ(_chdir(nullptr), -1);
}

TEST_F(DrivesTest, CurrentDirectoryIntoBuffers)
{
    const std::string path = tree.Path("c/home");
    std::string buffer(path.size() + 1, 'x');
    EXPECT_NE(_getcwd(buffer.data(), static_cast<int>(buffer.size())), nullptr);
    EXPECT_EQ(std::string(buffer.c_str()), path);

    errno = 0;
    EXPECT_EQ(_getcwd(buffer.data(), static_cast<int>(path.size())), nullptr);
    EXPECT_EQ(errno, ERANGE);

    char* copy = _getcwd(nullptr, 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::string(copy), path);
    std::free(copy);
}

TEST_F(DrivesTest, PathLongerThanANameBuffer)
{
    std::string relative = "c/home";
    while (relative.size() < 400) {
        relative += "/a-rather-long-folder-name";
    }
    tree.Directory(relative);
    ASSERT_EQ(_chdir(tree.Path(relative).c_str()), 0);
    char small[260];
    errno = 0;
    EXPECT_EQ(_getcwd(small, sizeof small), nullptr);
    EXPECT_EQ(errno, ERANGE);
    EXPECT_EQ(Current(), tree.Path(relative));
}

// Deeper than the system takes a path in one call: the directory is made and
// entered a level at a time, and a drive left there comes back to it, as
// does a change of directory to its whole path.
TEST_F(DrivesTest, DirectoryDeeperThanOnePathTakes)
{
    const auto here = [] {
        char* read = _getcwd(nullptr, 0);
        const std::string path = read == nullptr ? std::string("<unreadable>") : std::string(read);
        std::free(read);
        return path;
    };
    const std::string level(200, 'x');
    std::string deep = tree.Path("c/home");
    while (deep.size() <= PATH_MAX) {
        ASSERT_EQ(::mkdir(level.c_str(), 0755), 0);
        ASSERT_EQ(_chdir(level.c_str()), 0);
        deep += "/" + level;
    }
    ASSERT_EQ(here(), deep);

    ASSERT_EQ(_chdrive(4), 0);
    ASSERT_EQ(_chdrive(3), 0);
    EXPECT_EQ(here(), deep);

    ASSERT_EQ(_chdir(tree.Path("d").c_str()), 0);
    ASSERT_EQ(_chdir(deep.c_str()), 0);
    EXPECT_EQ(here(), deep);
    EXPECT_EQ(_getdrive(), 3);
    EXPECT_EQ(_chdir((deep + "/missing/" + level).c_str()), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(here(), deep);
}

TEST_F(DrivesTest, RemovedCurrentDirectoryCannotBeRead)
{
    ASSERT_EQ(_chdir("music"), 0);
    test_files::Remove(tree.Path("c/home/music"));
    char buffer[4096];
    errno = 0;
    EXPECT_EQ(_getcwd(buffer, sizeof buffer), nullptr);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(_getdrive(), 0);
    ASSERT_EQ(_chdrive(4), 0);
    EXPECT_EQ(Current(), tree.Path("d"));
}

}  // namespace
