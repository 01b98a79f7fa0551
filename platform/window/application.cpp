/*
 * Offers each event to the input order before Qt delivers it. A held event is reported as handled;
 * any other is delivered between Delivering and Delivered.
 */
#include "platform/window/application.h"

namespace window_system {

bool Application::notify(QObject* receiver, QEvent* event) {
    if (receiver == nullptr || event == nullptr) return QApplication::notify(receiver, event);
    if (order_.Hold(receiver, event)) return true;
    const InputOrder::Delivery delivery = order_.Delivering(receiver, event);
    const bool handled = QApplication::notify(receiver, event);
    order_.Delivered(delivery);
    return handled;
}

}  // namespace window_system
