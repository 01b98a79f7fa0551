// The real main window, opened the way the program opens it, for tests that
// look at it as a user does: from a directory of their own, with the
// application object the program has.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/main_dialog.h"
#include "app/player_app.h"
#include "platform/framework/resources.h"

namespace probe {

// A temporary directory, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // Creates a file (and its parent directories) holding `bytes`.
    std::filesystem::path Write(const std::string& name, const std::string& bytes = "") const;
    std::filesystem::path MakeDir(const std::string& name) const;

private:
    std::filesystem::path path_;
};

// The directory the build puts the program and its help file in.
std::filesystem::path BuildDir();

class MainWindow {
public:
    // Opens the main window with `directory` as the current directory; the
    // program file is taken to be `program` (its help file beside it).
    // `resources`, when given, replaces the program's own.
    explicit MainWindow(const std::filesystem::path& directory,
                        const std::filesystem::path& program = BuildDir() / "morvane",
                        const ResourceSet* resources = nullptr);
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    CMainDialog& dialog() { return *dialog_; }
    CPlayerApp& app() { return app_; }
    HWND hwnd() const { return dialog_->m_hWnd; }
    HWND Item(int id) const;

    std::vector<std::string> Entries() const;       // bytes, in list order
    std::vector<int> Selected() const;              // indices, ascending
    std::string Text(int id) const;                 // a control's text, bytes
    std::string PlayCaption() const { return Text(1005); }

    // Presses a button as a user does, with a mouse click.
    void Click(int id);
    // Ends the run as the close box does, if it has not ended yet.
    void Close();
    bool Ended() const { return dialog_->HasEnded(); }

private:
    std::filesystem::path previous_dir_;
    CPlayerApp app_;
    std::unique_ptr<CMainDialog> dialog_;
};

}  // namespace probe
