// Path helpers of the file services. Paths are byte strings.
#pragma once

#include <string>
#include <string_view>

namespace files {

// Whether root is path itself or one of its ancestors, by whole components:
// "/media/usb" holds "/media/usb/a" but not "/media/usb2"; "/" holds every
// absolute path.
bool IsUnder(std::string_view root, std::string_view path);

// The directory part of a search pattern ("." when it has none) and its last
// component: "sub/*.wav" gives "sub" and "*.wav", "/*" gives "/" and "*".
struct SplitPattern {
    std::string directory;
    std::string name;
};
SplitPattern Split(std::string_view pattern);

// directory + "/" + name, without doubling a slash.
std::string Join(std::string_view directory, std::string_view name);

}  // namespace files
