// The running window system: the application object and what lives as long
// as it does. Inside the window system only: this header names Qt types.
#pragma once

#include <memory>
#include <vector>

#include "platform/window/handles.h"
#include "platform/window/registry.h"

class QApplication;
class QObject;

namespace window_system {

struct System {
    std::unique_ptr<QApplication> application;
    Registry registry;
    // Receives posted messages on the window thread.
    QObject* dispatcher = nullptr;
    std::vector<std::unique_ptr<HICON__>> icons;
    std::vector<std::unique_ptr<HMENU__>> menus;
};

// Null before InitWindowSystem has succeeded. Any thread may read it; it
// never goes away once set.
System* Current();

}  // namespace window_system
