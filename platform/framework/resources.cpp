#include "platform/framework/resources.h"

#include <cstring>
#include <algorithm>
#include <map>

#include "platform/framework/framework_strings.h"
#include "platform/window/paint.h"

namespace {

const ResourceSet*& Installed() {
    static const ResourceSet* set = nullptr;
    return set;
}

const ResourceSet& Current() {
    static const ResourceSet none{};
    return Installed() != nullptr ? *Installed() : none;
}

}  // namespace

void SetResources(const ResourceSet* resources) {
    Installed() = resources;
    // Icon statics of the templates find their pictures here too.
    SetIconLoader([](int id) { return LoadIconA(static_cast<UINT>(id)); });
}

const DialogTemplate* FindDialogTemplate(UINT id) {
    for (const DialogTemplate* dialog : Current().dialogs) {
        if (dialog->id == id) return dialog;
    }
    return nullptr;
}

const char* FindString(UINT id) {
    for (const StringResource& string : Current().strings) {
        if (string.id == id) return string.text;
    }
    return FindFrameworkString(id);
}

int LoadStringA(UINT id, char* buffer, int capacity) {
    if (buffer == nullptr || capacity <= 0) return 0;
    const char* text = FindString(id);
    if (text == nullptr) {
        buffer[0] = '\0';
        return 0;
    }
    const std::size_t length = std::min(std::strlen(text), static_cast<std::size_t>(capacity - 1));
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

HICON LoadIconA(UINT id) {
    // Icons are made once per picture, whichever resource set asks.
    static std::map<const char* const*, HICON> made;
    for (const IconResource& icon : Current().icons) {
        if (icon.id != id) continue;
        HICON& handle = made[icon.xpm];
        if (handle == nullptr) handle = CreateIconFromXpm(icon.xpm);
        return handle;
    }
    return nullptr;
}
