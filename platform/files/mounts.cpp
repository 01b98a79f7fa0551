/*
 * Turns the text of a mount table into the paths of drive roots, in two steps that keep no state
 * between calls. ParseMountInfo cuts the text into lines, splits each into fields and decodes four
 * of them into a MountEntry. DriveRoots then asks ClassifyMount about each entry and collects
 * mount points, or the folders inside a share folder.
 */
#include "platform/files/mounts.h"

#include <algorithm>

#include "platform/files/path.h"

namespace files {
namespace {

// What separates the fields of a line: a space, and nothing else. The
// kernel escapes a space, a tab, a line feed and a backslash in a field and
// writes every other byte as it is, a carriage return or a form feed in a
// folder's name among them.
bool IsSpace(char c)
{
    return c == ' ';
}

// Runs on a field already cut out of its line, since a decoded space would otherwise split it.
// "\040" becomes 0 * 64 + 4 * 8 + 0 = 32, a space; a backslash without three octal digits after it
// stays as it is.
std::string DecodeEscapes(std::string_view field)
{
    if (field.find('\\') == std::string_view::npos) {
        return std::string(field);
    }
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

// The fields of a line, one after another.
class Fields {
public:
    explicit Fields(std::string_view line) : rest_(line) {}

    // An empty field means the line has ended, so runs of spaces never yield one. The field is a
    // view into the line, not a copy.
    bool Next(std::string_view& field)
    {
        std::size_t start = 0;
        while (start < rest_.size() && IsSpace(rest_[start])) {
            ++start;
        }
        std::size_t end = start;
        while (end < rest_.size() && !IsSpace(rest_[end])) {
            ++end;
        }
        field = rest_.substr(start, end - start);
        rest_.remove_prefix(end);
        return !field.empty();
    }

private:
    std::string_view rest_;
};

// "36 35 98:0 /root /point options [optional fields...] - type source super-options"
bool ParseLine(std::string_view line, MountEntry& entry)
{
    Fields fields(line);
    std::string_view id, parent, device, root, point, options, field;
    if (!(fields.Next(id) && fields.Next(parent) && fields.Next(device) && fields.Next(root) && fields.Next(point) &&
          fields.Next(options))) {
        return false;
    }
    bool separated = false;
    // The number of optional fields varies, even down to none, so only the lone "-" tells where
    // the type begins.
    while (!separated && fields.Next(field)) {
        separated = field == "-";
    }
    std::string_view type, source;
    if (!separated || !fields.Next(type) || !fields.Next(source)) {
        return false;
    }
    entry = MountEntry{DecodeEscapes(root), DecodeEscapes(point), DecodeEscapes(type), DecodeEscapes(source)};
    return true;
}

}  // namespace

std::vector<MountEntry> ParseMountInfo(std::string_view table)
{
    std::vector<MountEntry> entries;
    MountEntry entry;
    while (!table.empty()) {
        const std::size_t end = table.find('\n');
        const std::string_view line = table.substr(0, end);
        // Without a final line feed, end is npos and end + 1 would wrap to 0, removing nothing and
        // looping forever.
        table.remove_prefix(end == std::string_view::npos ? table.size() : end + 1);
        if (ParseLine(line, entry)) {
            // Moving is fine although entry is reused: ParseLine assigns it whole before returning
            // true.
            entries.push_back(std::move(entry));
        }
    }
    return entries;
}

std::vector<std::string> DriveRoots(const std::vector<MountEntry>& mounts, const MountViewer& viewer,
                                    const FolderLister& list_folder)
{
    std::vector<std::string> roots;
    const auto add = [&](const std::string& root) {
        if (std::find(roots.begin(), roots.end(), root) == roots.end()) {
            roots.push_back(root);
        }
    };
    for (const MountEntry& mount : mounts) {
        switch (ClassifyMount(mount, viewer)) {
        case MountUse::drive:
            add(mount.point);
            break;
        case MountUse::share_folder: {
            // SystemMounts learns from this call that its roots must be listed again next time, so
            // it is made for share folders alone.
            std::vector<std::string> names = list_folder(mount.point);
            std::sort(names.begin(), names.end());
            for (const std::string& name : names) {
                add(Join(mount.point, name));
            }
            break;
        }
        case MountUse::not_a_drive:
            break;
        }
    }
    return roots;
}

}  // namespace files
