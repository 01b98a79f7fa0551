// The list box tests run on Qt's offscreen platform, with no window system
// of the program around the control but its accessible list.
#include <cstdlib>

#include <QAccessible>
#include <QApplication>
#include <gtest/gtest.h>

#include "platform/window/list_box/accessible_list.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Lists sort in the C locale unless a test names another.
    setenv("LC_ALL", "C", 1);
    QApplication application(argc, argv);
    // As the window system's factory does.
    QAccessible::installFactory([](const QString&, QObject* object) { return list_box::MakeAccessibleList(object); });
    return RUN_ALL_TESTS();
}
