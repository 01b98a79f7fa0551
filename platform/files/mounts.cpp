#include "platform/files/mounts.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/files/path.h"

namespace files {
namespace {

std::string DecodeEscapes(const std::string& field)
{
    std::string decoded;
    decoded.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        const bool octal = field[i] == '\\' && i + 3 < field.size() &&
                           std::all_of(field.begin() + i + 1, field.begin() + i + 4,
                                       [](char c) { return c >= '0' && c <= '7'; });
        if (octal) {
            decoded += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            decoded += field[i];
        }
    }
    return decoded;
}

bool IsMediaPlace(const std::string& point)
{
    return (IsUnder("/media", point) && point != "/media") ||
           (IsUnder("/run/media", point) && point != "/run/media") || IsUnder("/mnt", point);
}

}  // namespace

std::vector<std::string> MediaMountPoints(std::istream& mounts)
{
    std::vector<std::string> points;
    std::string line;
    while (std::getline(mounts, line)) {
        std::istringstream fields(line);
        std::string device;
        std::string point;
        if (!(fields >> device >> point)) {
            continue;
        }
        point = DecodeEscapes(point);
        if (IsMediaPlace(point) && std::find(points.begin(), points.end(), point) == points.end()) {
            points.push_back(point);
        }
    }
    return points;
}

std::vector<std::string> SystemMediaMountPoints()
{
    std::ifstream mounts("/proc/self/mounts");
    return MediaMountPoints(mounts);
}

}  // namespace files
