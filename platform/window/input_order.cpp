#include "platform/window/input_order.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace window_system {

namespace {

// Longer than the bridge waits for the registry's answer (a tenth of a
// second, after which it posts every key it keeps), with room for a busy
// machine.
constexpr std::chrono::milliseconds kKeyGivenUpAfter{250};

bool IsKey(const QEvent& event) {
    return event.type() == QEvent::KeyPress || event.type() == QEvent::KeyRelease;
}

bool IsMouse(const QEvent& event) {
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

}  // namespace

InputOrder::InputOrder() : give_up_(new QTimer(this)) {
    give_up_->setSingleShot(true);
    connect(give_up_, &QTimer::timeout, this, [this] { GiveUp(); });
}

InputOrder::~InputOrder() = default;

bool InputOrder::Hold(QObject* receiver, QEvent* event) {
    if (event == key_in_delivery_ && receiver->isWidgetType()) {
        key_reached_control_ = true;
        return false;
    }
    if (!handing_on_.empty() && handing_on_.count(event) > 0) return false;
    // What the display or the bridge hands to a window; a window hands it
    // on to its controls.
    if (!receiver->isWindowType()) return false;
    if (IsKey(*event) && !event->spontaneous()) {
        // What was read before this key goes before it. Noted for Delivering
        // only after that, which hands events on through the application.
        const std::uint64_t number = CameBack(static_cast<const QKeyEvent&>(*event));
        if (number > 0) HandOn(number - 1, false);
        came_back_ = number;
        return false;
    }
    if (!IsMouse(*event) || !event->spontaneous()) return false;
    GiveUp();
    if (kept_.empty()) return false;
    const auto& pointer = static_cast<const QSinglePointEvent&>(*event);
    held_.push_back({kept_.back().number, receiver, std::unique_ptr<QEvent>(event->clone()),
                     {pointer.position(), pointer.scenePosition(), pointer.globalPosition()}});
    if (!give_up_->isActive()) give_up_->start(kKeyGivenUpAfter);
    event->accept();
    return true;
}

InputOrder::Delivery InputOrder::Delivering(QObject* receiver, QEvent* event) {
    Delivery delivery;
    delivery.came_back = std::exchange(came_back_, 0);
    if (!IsKey(*event) || !event->spontaneous() || !receiver->isWindowType()) return delivery;
    delivery.key = event;
    delivery.outer_key = key_in_delivery_;
    delivery.outer_reached = key_reached_control_;
    key_in_delivery_ = event;
    key_reached_control_ = false;
    return delivery;
}

void InputOrder::Delivered(const Delivery& delivery) {
    // What was read after a key that came back, and before the next, goes now.
    if (delivery.came_back > 0) HandOn(delivery.came_back, true);
    if (delivery.key == nullptr) return;
    const bool reached = key_reached_control_;
    key_in_delivery_ = delivery.outer_key;
    key_reached_control_ = delivery.outer_reached;
    if (reached) return;
    // Kept by the bridge, which posts a copy of it once the registry has answered.
    const auto& key = static_cast<const QKeyEvent&>(*delivery.key);
    kept_.push_back({++keys_kept_, key.type(), key.key(), key.nativeScanCode(), Clock::now() + kKeyGivenUpAfter});
}

// Qt's pointer event shares its point with the pointing device's own record
// of it, and the next event read from the display writes its positions into
// that record: a copy held for later reads where the pointer went after it.
// Two clicks held together came with the first one's release where the
// second was made, and the second's release off its button, which then did
// not click. The copy gets a point of its own, made from the positions read.
// A point made with an event of the same kind as the copy, so that the copy
// keeps all else, Qt's mark of a press that makes a double-click included.
void InputOrder::GivePointBack(QEvent& event, const PointAsRead& point) {
    auto& pointer = static_cast<QSinglePointEvent&>(event);
    if (event.type() == QEvent::Wheel) {
        const auto& wheel = static_cast<const QWheelEvent&>(event);
        QWheelEvent made(point.position, point.global_position, wheel.pixelDelta(), wheel.angleDelta(), wheel.buttons(),
                         wheel.modifiers(), wheel.phase(), wheel.inverted(), wheel.source(), wheel.pointingDevice());
        pointer.point(0) = made.point(0);
        return;
    }
    const auto& mouse = static_cast<const QMouseEvent&>(event);
    QMouseEvent made(mouse.type(), point.position, point.scene_position, point.global_position, mouse.button(),
                     mouse.buttons(), mouse.modifiers(), mouse.source(), mouse.pointingDevice());
    pointer.point(0) = made.point(0);
}

// A key the bridge posts anew, by its number; 0 for one not kept. The keys
// kept before it that have not come back were taken by a reader.
std::uint64_t InputOrder::CameBack(const QKeyEvent& key) {
    const auto same = [&key](const KeptKey& kept) {
        return kept.type == key.type() && kept.key == key.key() && kept.scan_code == key.nativeScanCode();
    };
    const auto found = std::find_if(kept_.begin(), kept_.end(), same);
    if (found == kept_.end()) return 0;
    const std::uint64_t number = found->number;
    kept_.erase(kept_.begin(), found + 1);
    return number;
}

// Hands on, in order, the input read before key after_key + 1, and with
// the rest, the input that no longer waits for any key.
void InputOrder::HandOn(std::uint64_t after_key, bool with_the_rest) {
    while (!held_.empty()) {
        HeldInput& front = held_.front();
        const bool waits = !kept_.empty() && kept_.front().number <= front.after_key;
        if (front.after_key > after_key && (waits || !with_the_rest)) break;
        const std::unique_ptr<QEvent> event = std::move(front.event);
        const QPointer<QObject> receiver = front.receiver;
        const PointAsRead point = front.point;
        held_.pop_front();
        // One for a window closed meanwhile is dropped by the controls'
        // input filter (input_filter.cpp).
        if (receiver == nullptr) continue;
        GivePointBack(*event, point);
        handing_on_.insert(event.get());
        QCoreApplication::sendEvent(receiver, event.get());
        handing_on_.erase(event.get());
    }
    if (held_.empty()) give_up_->stop();
}

// Keys kept longer than the bridge ever keeps one were taken by a reader.
void InputOrder::GiveUp() {
    const Clock::time_point now = Clock::now();
    std::erase_if(kept_, [now](const KeptKey& kept) { return kept.given_up_at <= now; });
    HandOn(0, true);
    if (!held_.empty() && !give_up_->isActive()) give_up_->start(kKeyGivenUpAfter);
}

}  // namespace window_system
