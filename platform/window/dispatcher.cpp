#include "platform/window/dispatcher.h"

#include <QCoreApplication>

#include "platform/window/system.h"
#include "platform/window/window.h"

namespace window_system {

QEvent::Type PostedMessage::EventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

bool Dispatcher::event(QEvent* event) {
    if (event->type() != PostedMessage::EventType()) return QObject::event(event);
    const auto* posted = static_cast<PostedMessage*>(event);
    // A window destroyed since the message was posted is simply not there.
    if (IsWindow(posted->window)) SendMessageA(posted->window, posted->message, posted->wparam, posted->lparam);
    return true;
}

void DeliverPostedMessages() {
    System* system = Current();
    if (system != nullptr) QCoreApplication::sendPostedEvents(system->dispatcher, PostedMessage::EventType());
}

}  // namespace window_system
