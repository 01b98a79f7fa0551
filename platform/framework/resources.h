// The program's resources: dialog templates, strings and icons, as data.
//
// The application installs its resource set when it starts (the program's
// application object does so when it is constructed); the framework finds
// everything there. Before any set is installed, nothing is found.
#pragma once

#include <span>

#include "platform/base/types.h"
#include "platform/window/dialog_template.h"

struct StringResource {
    UINT id = 0;
    const char* text = "";
};

struct IconResource {
    UINT id = 0;
    const char* const* xpm = nullptr;
};

struct ResourceSet {
    std::span<const DialogTemplate* const> dialogs;
    std::span<const StringResource> strings;
    std::span<const IconResource> icons;
};

// Installs the set the framework looks things up in (null: none).
void SetResources(const ResourceSet* resources);

const DialogTemplate* FindDialogTemplate(UINT id);
// Copies the string (truncated to capacity, terminated); returns its length,
// 0 when there is no such string.
int LoadStringA(UINT id, char* buffer, int capacity);
// The string itself, or null when there is none.
const char* FindString(UINT id);
// The icon, created on first use; null when there is no such icon.
HICON LoadIconA(UINT id);
