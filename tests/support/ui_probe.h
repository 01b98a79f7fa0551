// What tests use to look at the window as a user sees it and to let the
// event loop run: the widget behind a handle, message boxes as they appear,
// and waiting for a condition while events are dispatched.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/types.h"

class QWidget;
class QTimer;

namespace probe {

// The widget the window system shows for a window or control.
QWidget* WidgetOf(HWND window);

// The text a user sees on a window or control (decoded, "&" marks kept).
std::string VisibleText(HWND window);

// Dispatches events for the given time.
void PumpFor(std::chrono::milliseconds duration);
// Dispatches events until the condition holds; false on timeout.
bool PumpUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

struct SeenBox {
    std::string text;
    std::string caption;
    int icon = 0;             // QMessageBox::Icon
    int button_count = 0;
    std::string button_text;  // of the first button
    bool owner_enabled = true;
    std::string owner_title;
};

// Watches for message boxes while it lives: each one that shows is recorded
// and closed with its OK button after `linger` (so that posted messages can
// be seen to arrive while it is open).
class MessageBoxWatcher {
public:
    explicit MessageBoxWatcher(std::chrono::milliseconds linger = std::chrono::milliseconds(0));
    ~MessageBoxWatcher();
    MessageBoxWatcher(const MessageBoxWatcher&) = delete;
    MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

    const std::vector<SeenBox>& Seen() const { return seen_; }
    // Called while a box is up, before it is closed.
    std::function<void()> while_open;

private:
    void Poll();
    QTimer* timer_;
    std::chrono::milliseconds linger_;
    std::vector<SeenBox> seen_;
    QWidget* current_ = nullptr;
    std::chrono::steady_clock::time_point shown_at_{};
};

}  // namespace probe
