#include "platform/window/input_order.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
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
    held_.push_back({kept_.back().number, receiver, std::unique_ptr<QEvent>(event->clone())});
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
        held_.pop_front();
        if (receiver == nullptr) continue;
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
