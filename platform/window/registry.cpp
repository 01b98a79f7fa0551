#include "platform/window/registry.h"

#include "platform/window/system.h"

namespace window_system {

Window& Registry::Add(Kind kind, QWidget* widget) {
    // Steps of four keep the low bits clear, as handles of the platform are.
    next_handle_ += 4;
    HWND handle = reinterpret_cast<HWND>(next_handle_);
    auto window = std::make_unique<Window>();
    window->handle = handle;
    window->kind = kind;
    window->widget = widget;
    Window& added = *window;
    windows_.emplace(handle, std::move(window));
    by_widget_[widget] = handle;
    std::lock_guard lock(live_mutex_);
    live_.insert(handle);
    return added;
}

void Registry::Remove(HWND handle) {
    auto it = windows_.find(handle);
    if (it == windows_.end()) return;
    {
        std::lock_guard lock(live_mutex_);
        live_.erase(handle);
    }
    for (auto w = by_widget_.begin(); w != by_widget_.end();) {
        w = w->second == handle ? by_widget_.erase(w) : std::next(w);
    }
    windows_.erase(it);
}

Window* Registry::Find(HWND handle) {
    auto it = windows_.find(handle);
    return it == windows_.end() ? nullptr : it->second.get();
}

Window* Registry::FindDialog(HWND handle) {
    Window* window = Find(handle);
    return window != nullptr && window->kind == Kind::Dialog ? window : nullptr;
}

Window* Registry::FindByWidget(const QWidget* widget) {
    for (; widget != nullptr; widget = widget->parentWidget()) {
        auto it = by_widget_.find(widget);
        if (it != by_widget_.end()) return Find(it->second);
        // A window of someone else's (a message box over ours) is not ours.
        if (widget->isWindow()) break;
    }
    return nullptr;
}

bool Registry::IsLive(HWND handle) const {
    std::lock_guard lock(live_mutex_);
    return live_.count(handle) != 0;
}

std::vector<HWND> Registry::OwnedBy(HWND owner) const {
    std::vector<HWND> owned;
    for (const auto& [handle, window] : windows_) {
        if (window->kind == Kind::Dialog && window->owner == owner) owned.push_back(handle);
    }
    return owned;
}

Registry* Windows() {
    System* system = Current();
    return system != nullptr ? &system->registry : nullptr;
}

}  // namespace window_system
