// Posted messages: an event per message, queued to an object on the window
// thread, so that any thread can post and every event loop of the window
// thread (nested ones too) delivers them in the order they were posted.
// Inside the window system only: this header names Qt types.
#pragma once

#include <QEvent>
#include <QObject>

#include "platform/base/types.h"

namespace window_system {

class PostedMessage : public QEvent {
public:
    static QEvent::Type EventType();
    PostedMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
        : QEvent(EventType()), window(window), message(message), wparam(wparam), lparam(lparam) {}
    const HWND window;
    const UINT message;
    const WPARAM wparam;
    const LPARAM lparam;
};

class Dispatcher : public QObject {
public:
    bool event(QEvent* event) override;
};

// Delivers every message posted so far, and what they post in turn. Input
// calls it before it is handled: the window system hands over the input it
// has read as one batch, and a message posted while one event of it was
// handled (the aborted notice of a stop) must not wait behind the rest.
void DeliverPostedMessages();

}  // namespace window_system
