// The list box tests run on Qt's offscreen platform, with no window system
// of the program around the control.
#include <cstdlib>

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Lists sort in the C locale unless a test names another.
    setenv("LC_ALL", "C", 1);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
