// The real main window over a real directory tree: the tree's folders c/ and
// d/ are the drives c and d, and the window opens in a folder of c.
#pragma once

#include <gtest/gtest.h>

#include <QtCore/qnamespace.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/files/temp_tree.h"
#include "tests/support/main_window.h"

namespace browser_test {

class BrowserTest : public testing::Test {
protected:
    void TearDown() override;

    // Installs the drive table and opens the window in tree's folder
    // relative (made if missing). Extra drives are given as letter and folder.
    void Open(const std::string& relative, std::vector<std::pair<char, std::string>> more_drives = {});

    CMainDialog& dialog() { return window->dialog(); }
    std::vector<std::string> Entries() const { return window->Entries(); }
    // The file entries (indices 0 to m_nWaveCount - 1) and the others, each
    // in the list's order.
    std::vector<std::string> FileEntries() const;
    std::vector<std::string> OtherEntries() const;
    std::vector<int> Selected() const { return window->Selected(); }
    std::string DirectoryLabel() const;
    std::string Current() const;
    int IndexOf(const std::string& entry) const;

    // Gestures on the list as a user makes them, by entry index.
    void ClickEntry(int index, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void DoubleClickEntry(int index);
    void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    test_files::KeepCurrentDirectory keep;
    test_files::TempTree tree;
    std::unique_ptr<probe::MainWindow> window;
};

}  // namespace browser_test
