// The real main window over a tree of its own: the tree's folders c/ and d/
// are the only drives, so that nothing a test does reaches the real file
// system; wave files are tiny and made here; gestures are made as a user
// makes them, with the mouse.
#pragma once

#include <gtest/gtest.h>

#include <QtCore/qnamespace.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/files/temp_tree.h"
#include "tests/support/main_window.h"

namespace robustness {

class WindowTest : public testing::Test {
protected:
    void TearDown() override;

    // Installs the drive table and opens the window in the tree's folder
    // relative (made if missing).
    void Open(const std::string& relative);

    // A 16-bit stereo file at 44.1 kHz of frames never-silent frames; returns its samples.
    std::vector<std::int16_t> AddWave(const std::string& relative, std::size_t frames);

    // Makes 16-bit files of these lengths in c/m, opens the window there and
    // plays them all with ALL and Play.
    void PlayAllOf(const std::vector<std::pair<std::string, std::size_t>>& waves);

    CMainDialog& dialog() { return window->dialog(); }
    std::vector<std::string> Entries() const { return window->Entries(); }
    std::vector<int> Selected() const { return window->Selected(); }
    std::string Caption() const { return window->PlayCaption(); }
    std::string PlayFileLabel() const;
    std::string DirectoryLabel() const;
    int IndexOf(const std::string& entry) const;

    void ClickEntry(int index, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void DoubleClickEntry(int index);
    void Click(int id) { window->Click(id); }
    // Dispatches events until the condition holds; false after ten seconds.
    bool WaitFor(const std::function<bool()>& condition);
    // Until nothing plays and the caption says so.
    bool WaitUntilIdle();

    test_files::KeepCurrentDirectory keep;
    test_files::TempTree tree;
    std::unique_ptr<probe::MainWindow> window;
};

}  // namespace robustness
