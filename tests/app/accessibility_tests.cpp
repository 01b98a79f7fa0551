// What a screen reader is told of the main window, through Qt's accessible
// objects (what the accessibility bus reads): the list's name, the value
// fields tied to their captions, the window disabled while a box owns it,
// and the help window as a frame of its own with the program's icon.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QLabel>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/framework/win_app.h"
#include "platform/help/help.h"
#include "platform/window/message_box.h"
#include "platform/window/window.h"
#include "res/resource.h"
#include "tests/support/main_window.h"
#include "tests/support/ui_probe.h"

namespace {

using probe::MainWindow;
using probe::TempDir;
using probe::WidgetOf;

// Qt keeps ownership of the interface, so callers must not delete it.
QAccessibleInterface* Accessible(QWidget* widget) { return QAccessible::queryAccessibleInterface(widget); }

TEST(Accessibility, TheListHasANameAndTheFieldsAreLabelledByTheirCaptions) {
    TempDir dir;
    MainWindow window(dir.path());
    QAccessibleInterface* list = Accessible(WidgetOf(window.Item(IDC_FILE_LIST)));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->text(QAccessible::Name).toStdString(), "Directory:") << "named by the caption above it";

    // This has to come before the field is given a text below.
    EXPECT_EQ(Accessible(WidgetOf(window.Item(IDC_PLAY_FILE)))->text(QAccessible::Name).toStdString(), "")
        << "an empty field reads empty, not as its caption";
    // With a text in place, the comparison in the loop tests a real value and not one empty string
    // against another.
    SetWindowTextA(window.Item(IDC_PLAY_FILE), "a.wav");
    for (const auto& [id, caption] : {std::pair{IDC_PLAY_FILE, "Play File:"}, std::pair{IDC_DIRECTORY, "Directory:"}}) {
        SCOPED_TRACE(caption);
        QAccessibleInterface* field = Accessible(WidgetOf(window.Item(id)));
        ASSERT_NE(field, nullptr);
        std::vector<std::string> labels;
        for (const auto& [other, relation] : field->relations(QAccessible::Label)) {
            labels.push_back(other->text(QAccessible::Name).toStdString());
        }
        // Comparing the whole list also rejects a second label, not just a missing or wrong one.
        EXPECT_EQ(labels, std::vector<std::string>{caption});
        EXPECT_EQ(field->text(QAccessible::Name).toStdString(), window.Text(id)) << "the field still reads its value";
    }
}

TEST(Accessibility, EachEntryReadsAsShownWithItsKind) {
    TempDir dir;
    // The file and the directory are made before the window opens, as nothing later in this test
    // asks the list to read the directory again.
    dir.Write("a.wav");
    dir.MakeDir("sub");
    MainWindow window(dir.path());
    QAccessibleInterface* list = Accessible(WidgetOf(window.Item(IDC_FILE_LIST)));
    ASSERT_NE(list, nullptr);
    std::map<std::string, std::string> read;
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* entry = list->child(i);
        // The list may have accessible children that are not entries, such as scroll bars; these
        // are skipped.
        if (entry == nullptr || entry->role() != QAccessible::ListItem) continue;
        read[entry->text(QAccessible::Name).toStdString()] = entry->text(QAccessible::Description).toStdString();
    }
    // File entries are shown with a leading space, the character OnPlay skips to get the name.
    // Indexing the map with a missing key would add it with an empty kind, so the entry would fail
    // here and again in the comparison of names.
    EXPECT_EQ(read[" a.wav"], "file");
    EXPECT_EQ(read["[..]"], "parent directory");
    EXPECT_EQ(read["[sub]"], "directory");
    EXPECT_EQ(read["[-c-]"], "drive");
    std::vector<std::string> names;
    for (const auto& [name, kind] : read) names.push_back(name);
    std::vector<std::string> shown = window.Entries();
    // The map hands out its keys in string order, so the shown entries are sorted the same way
    // before the two are compared.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(names, shown) << "every entry read by its shown text, and nothing else";
}

TEST(Accessibility, TheWindowReadsAsDisabledWhileABoxOwnsIt) {
    TempDir dir;
    MainWindow window(dir.path());
    QAccessibleInterface* main = Accessible(WidgetOf(window.hwnd()));
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(main->state().disabled);
    bool disabled_meanwhile = false;
    probe::MessageBoxWatcher boxes;
    // MessageBoxA blocks until the box ends, so the disabled state has to be sampled from this
    // callback. The flag starts false, and the test fails if the callback never runs.
    boxes.while_open = [&] { disabled_meanwhile = main->state().disabled; };
    MessageBoxA(window.hwnd(), "タイム設定エラー", "morvane", MB_OK | MB_ICONEXCLAMATION);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_TRUE(disabled_meanwhile);
    EXPECT_FALSE(main->state().disabled);
}

TEST(Accessibility, TheHelpWindowIsAFrameWithTheProgramsIcon) {
    TempDir dir;
    // The help tests get the failure box when they pass a program path inside the temporary
    // directory; this path leads to the real help file.
    MainWindow window(dir.path(), probe::BuildDir() / "morvane");
    window.Click(57670);  // ID_HELP
    QWidget* help = nullptr;
    ASSERT_TRUE(probe::PumpUntil([&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // The main window's caption contains "Morvane" as well, so it has to be excluded by
            // identity.
            if (widget->isVisible() && widget != WidgetOf(window.hwnd()) && widget->windowTitle().contains("Morvane")) {
                help = widget;
            }
        }
        return help != nullptr;
    }));
    QAccessibleInterface* frame = Accessible(help);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->role(), QAccessible::Window);
    EXPECT_FALSE(help->windowIcon().isNull());
    // Equal cache keys mean that both windows hold the same icon, not just two that look alike.
    EXPECT_EQ(help->windowIcon().cacheKey(), WidgetOf(window.hwnd())->windowIcon().cacheKey());
    // Closes the help window so that it is not left for other tests, which look for one among all
    // top-level windows.
    WinHelpA(window.hwnd(), nullptr, HELP_QUIT, 0);
}

}  // namespace
