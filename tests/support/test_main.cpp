// The main of every test program that shows windows: the offscreen platform
// unless the test asks for another, then the window system, then the tests.
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/window/window.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!InitWindowSystem("morvane")) return 1;
    return RUN_ALL_TESTS();
}
