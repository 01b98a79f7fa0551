// What the application object derives from the program file, and the form
// of the framework's message box.
#include <QMessageBox>
#include <gtest/gtest.h>

#include "platform/framework/win_app.h"
#include "tests/support/ui_probe.h"

namespace {

struct PathCase {
    const char* program;
    const char* title;
    const char* help;
};

TEST(ProgramPath, TitleAndHelpFileComeFromTheProgramFile) {
    // Only the last dot of the file name starts an extension: a.b.c gives a.b. The dot in the
    // folder v2.1 is not considered, and .player, whose only dot comes first, keeps its whole
    // name.
    const PathCase cases[] = {
        {"/usr/lib/morvane/morvane", "morvane", "/usr/lib/morvane/morvane.HLP"},
        {"/opt/tools/MV.EXE", "MV", "/opt/tools/MV.HLP"},
        {"/home/u/v2.1/morvane", "morvane", "/home/u/v2.1/morvane.HLP"},
        {"/srv/.player", ".player", "/srv/.player.HLP"},
        {"/srv/a.b.c", "a.b", "/srv/a.b.HLP"},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.program);
        CWinApp app;
        app.SetProgramPath(c.program);
        EXPECT_STREQ(app.m_pszAppName, c.title);
        EXPECT_STREQ(app.m_pszHelpFilePath, c.help);
    }
}

TEST(AfxMessageBox, ShowsTheTextWithTheTitleAnExclamationAndOneOk) {
    CWinApp app;
    app.SetProgramPath("/opt/tools/MV.EXE");
    // Made before the call, since the box has come and gone by the time AfxMessageBox returns; the
    // 1 it returns is IDOK.
    probe::MessageBoxWatcher watcher;
    EXPECT_EQ(AfxMessageBox("タイム設定エラー"), 1);
    // Stops the test here if no box was seen, because front() needs an element. The caption below
    // is the title derived from MV.EXE.
    ASSERT_EQ(watcher.Seen().size(), 1u);
    const probe::SeenBox& box = watcher.Seen().front();
    EXPECT_EQ(box.text, "タイム設定エラー");
    EXPECT_EQ(box.caption, "MV");
    EXPECT_EQ(box.icon, QMessageBox::Warning);
    EXPECT_EQ(box.button_count, 1);
}

}  // namespace
