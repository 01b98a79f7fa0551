/*
 * Checks OpenFile as an existence test for plain files in the current directory, and that
 * SetErrorMode hands back the mode it replaces. The fixture builds a small tree and makes its
 * "here" folder current, so the bare names in the tests resolve there.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/files/current_dir.h"
#include "platform/files/error_mode.h"
#include "platform/files/open_file.h"
#include "tests/files/temp_tree.h"

namespace {

class OpenFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        tree.File("here/Chime.wav");
        tree.File("here/[Sounds]");
        tree.Directory("here/Sub");
        tree.File("elsewhere/Far.wav");
        ASSERT_EQ(_chdir(tree.Path("here").c_str()), 0);
    }

    // Declared before the tree so that it saves the directory first. Members are destroyed in
    // reverse, so the tree goes first and the old directory is restored last.
    test_files::KeepCurrentDirectory keep;
    test_files::TempTree tree;
};

TEST_F(OpenFileTest, ExistenceOfFilesInTheCurrentDirectoryOnly)
{
    struct Case {
        const char* name;
        bool exists;
    };
    // The misses are a name in another case, a folder, the parent, a file in a sibling folder and
    // an empty name.
    for (const Case& c : {Case{"Chime.wav", true}, Case{"[Sounds]", true}, Case{"chime.wav", false},
                          Case{"Sub", false}, Case{"..", false}, Case{"Far.wav", false}, Case{"", false}}) {
        OFSTRUCT info;
        EXPECT_EQ(OpenFile(c.name, &info, OF_EXIST) != HFILE_ERROR, c.exists) << c.name;
    }
}

TEST_F(OpenFileTest, ExistingFileReportsItsPath)
{
    OFSTRUCT info;
    ASSERT_NE(OpenFile("Chime.wav", &info, OF_EXIST), HFILE_ERROR);
    EXPECT_EQ(std::string(info.szPathName), tree.Path("here/Chime.wav"));
    EXPECT_EQ(info.nErrCode, 0);
}

TEST_F(OpenFileTest, OtherStylesAreNotBuilt)
{
    OFSTRUCT info;
    // The file exists, so the failure comes from the style alone.
    EXPECT_EQ(OpenFile("Chime.wav", &info, 0), HFILE_ERROR);
    EXPECT_EQ(info.nErrCode, ERROR_NOT_SUPPORTED);
}

TEST(ErrorModeTest, RecordsTheMode)
{
    const UINT before = SetErrorMode(SEM_FAILCRITICALERRORS);
    EXPECT_EQ(GetErrorMode(), SEM_FAILCRITICALERRORS);
    EXPECT_EQ(SetErrorMode(before), SEM_FAILCRITICALERRORS);
}

}  // namespace
