#include <QApplication>
#include <gtest/gtest.h>

// The viewer needs a widget application; headless unless told otherwise, so
// that listing the tests works without a display too.
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
