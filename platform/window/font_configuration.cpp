#include "platform/window/font_configuration.h"

#include <system_error>

#include <fontconfig/fontconfig.h>

namespace window_system {

FontConfigurationReader::FontConfigurationReader() {
    try {
        reader_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to spare: Qt reads the configuration itself, as it would.
    }
}

void FontConfigurationReader::Wait() {
    if (reader_.joinable()) reader_.join();
}

}  // namespace window_system
