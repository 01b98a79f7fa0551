/*
 * Gives tests a disposable directory and a real main window to read and click. MainWindow creates
 * the dialog in a chosen current directory, and its destructor ends the dialog, runs its modal
 * loop and goes back to the earlier directory. The current directory belongs to the whole process,
 * so nested windows must be destroyed in reverse order.
 */
#include "tests/support/main_window.h"

#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include "platform/window/window.h"
#include "tests/support/ui_probe.h"

namespace probe {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "morvane-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, and pattern holds
    // the real name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
}

// Errors are collected and dropped, because a destructor must not throw.
TempDir::~TempDir() {
    std::error_code ignored;
    // Tests take permissions away; give them back so that removal works.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    // Each directory gets its permissions back before increment steps into it; otherwise the walk
    // could not open a locked one.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        if (it->is_directory(ignored))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::Write(const std::string& name, const std::string& bytes) const {
    // The name may contain folders, which are made as needed. It must be relative, as an absolute
    // one would replace path_.
    const std::filesystem::path file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the path is returned.
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

std::filesystem::path TempDir::MakeDir(const std::string& name) const {
    const std::filesystem::path dir = path_ / name;
    std::filesystem::create_directories(dir);
    return dir;
}

std::filesystem::path BuildDir() { return MORVANE_BUILD_DIR; }

MainWindow::MainWindow(const std::filesystem::path& directory, const std::filesystem::path& program,
                       const ResourceSet* resources)
    : previous_dir_(std::filesystem::current_path()) {
    if (resources != nullptr) SetResources(resources);
    app_.SetProgramPath(program.string());
    // Changed before the dialog is constructed, so that the dialog starts out in this directory.
    // The earlier one was saved in the initializer list.
    if (chdir(directory.c_str()) != 0) std::abort();
    dialog_ = std::make_unique<CMainDialog>();
    app_.m_pMainWnd = dialog_.get();
    if (!dialog_->CreateModalWindow()) std::abort();
    QWidget* widget = WidgetOf(dialog_->m_hWnd);
    if (widget != nullptr) {
        widget->activateWindow();
        // Waits until the window is on screen, so that later clicks do not reach a widget not yet
        // shown.
        QTest::qWaitForWindowExposed(widget);
    }
}

MainWindow::~MainWindow() {
    // Closing comes before the modal run, which would otherwise wait for a user to end the dialog.
    Close();
    dialog_->RunModalWindow();
    // Cleared before the dialog is destroyed, so that the application does not keep a dangling
    // pointer.
    app_.m_pMainWnd = nullptr;
    dialog_.reset();
    if (chdir(previous_dir_.c_str()) != 0) std::abort();
}

HWND MainWindow::Item(int id) const { return GetDlgItem(dialog_->m_hWnd, id); }

std::vector<std::string> MainWindow::Entries() const {
    std::vector<std::string> entries;
    const int count = dialog_->m_lstFiles.GetCount();
    for (int i = 0; i < count; ++i) {
        // One extra character leaves room for the terminator GetText writes, and is cut off again:
        // "a.wav" takes 6, then 5.
        std::string text(static_cast<std::size_t>(dialog_->m_lstFiles.GetTextLen(i)) + 1, '\0');
        dialog_->m_lstFiles.GetText(i, text.data());
        text.resize(text.size() - 1);
        entries.push_back(text);
    }
    return entries;
}

std::vector<int> MainWindow::Selected() const {
    const int count = dialog_->m_lstFiles.GetSelCount();
    // A negative count, the list box's error value, is treated as no selection.
    std::vector<int> items(static_cast<std::size_t>(count > 0 ? count : 0));
    if (count > 0) dialog_->m_lstFiles.GetSelItems(count, items.data());
    return items;
}

std::string MainWindow::Text(int id) const {
    // Zeroed, so the result is an empty string if nothing is written. Longer texts are cut to 4095
    // characters.
    char buffer[4096] = {};
    GetWindowTextA(Item(id), buffer, sizeof buffer);
    return buffer;
}

void MainWindow::Click(int id) {
    QWidget* widget = WidgetOf(Item(id));
    // With no position given, the click lands in the widget's centre. An id without a widget is
    // passed over silently.
    if (widget != nullptr) QTest::mouseClick(widget, Qt::LeftButton);
}

void MainWindow::Close() {
    // The checks let the destructor call this after a test has already ended the dialog. The
    // message is sent, not posted, so it is handled before this returns.
    if (dialog_->m_hWnd != nullptr && !dialog_->HasEnded()) SendMessageA(dialog_->m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

}  // namespace probe
