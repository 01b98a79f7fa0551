// Which platform choices the start-up treats as connecting to a display
// server: those read the font configuration beside Qt's start.
#include "platform/window/display_probe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

class PlatformVariable {
public:
    explicit PlatformVariable(const char* value) {
        if (const char* old = std::getenv("QT_QPA_PLATFORM")) saved_ = old;
        if (value != nullptr) setenv("QT_QPA_PLATFORM", value, 1);
        else unsetenv("QT_QPA_PLATFORM");
    }
    ~PlatformVariable() {
        if (saved_) setenv("QT_QPA_PLATFORM", saved_->c_str(), 1);
        else unsetenv("QT_QPA_PLATFORM");
    }

private:
    std::optional<std::string> saved_;
};

TEST(DisplayProbe, ThePlatformTriedFirstDecidesWhetherADisplayIsConnected) {
    const struct {
        const char* platform;
        bool connects;
    } cases[] = {
        {nullptr, true},  // Qt's default here is X
        {"", true},
        {"xcb", true},
        {"xcb:nograb", true},
        {"wayland", true},
        {"wayland-egl;xcb", true},
        {"offscreen", false},
        {"offscreen;xcb", false},
        {"minimal", false},
        {"vnc:size=640x480", false},
    };
    for (const auto& c : cases) {
        PlatformVariable platform(c.platform);
        EXPECT_EQ(window_system::ConnectsToDisplay(), c.connects) << (c.platform != nullptr ? c.platform : "(unset)");
    }
}

}  // namespace
