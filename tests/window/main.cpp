#include <cstdio>

#include <gtest/gtest.h>

#include "platform/window/window.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display; running them does.
    if (!GTEST_FLAG_GET(list_tests) && !InitWindowSystem("window_tests")) {
        std::fprintf(stderr, "window_tests: no display\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
