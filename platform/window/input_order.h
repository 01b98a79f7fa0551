// Input handled in the order it was read from the display, with a screen
// reader attached.
//
// While a reader is attached, Qt's bridge to it takes every key read from
// the display, asks the reader's registry over the accessibility bus
// whether a reader takes the key for itself, and posts the key anew once the
// answer has come: a round trip of a millisecond or so, up to the bridge's
// tenth of a second on a busy machine. Mouse input does not wait for it, so
// a click read after a key was handled before it: Enter then a click on
// another entry played the entry clicked, not the one selected at the Enter.
//
// InputOrder sees every event before the bridge does. It notes each key from
// the display that reaches no control: in this program only the bridge
// keeps keys from the window's controls, whatever reader is attached, and
// without one no key is kept and nothing waits. It holds the mouse
// input read after such keys, and hands it on, in order, once the last key
// read before it has come back from the bridge and been handled, or as the
// next key comes back: the bridge may post several keys at once, and what
// was read between them goes between them. A key a reader takes for itself
// never comes back; after a quarter of a second a key is no longer waited
// for. Inside the window system only.
#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_set>

class QEvent;
class QKeyEvent;
class QTimer;

namespace window_system {

class InputOrder : public QObject {
public:
    InputOrder();
    ~InputOrder() override;

    // What Delivering notes of an event, for Delivered.
    struct Delivery {
        const QEvent* key = nullptr;  // a key from the display
        const QEvent* outer_key = nullptr;  // the one in delivery around it, if any
        bool outer_reached = false;
        std::uint64_t came_back = 0;  // the number of a key the bridge handed back
    };

    // True when event was held, to be handed on later: the application then
    // goes no further with it.
    bool Hold(QObject* receiver, QEvent* event);
    // Around the application's delivery of an event that Hold let through.
    Delivery Delivering(QObject* receiver, QEvent* event);
    void Delivered(const Delivery& delivery);

private:
    using Clock = std::chrono::steady_clock;
    struct KeptKey {
        std::uint64_t number;
        int type;
        int key;
        quint32 scan_code;
        Clock::time_point given_up_at;
    };
    // Where the pointer was, as read.
    struct PointAsRead {
        QPointF position;
        QPointF scene_position;
        QPointF global_position;
    };
    struct HeldInput {
        std::uint64_t after_key;  // the number of the last key kept before it was read
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
        PointAsRead point;
    };

    static void GivePointBack(QEvent& event, const PointAsRead& point);
    std::uint64_t CameBack(const QKeyEvent& key);
    void HandOn(std::uint64_t after_key, bool with_the_rest);
    void GiveUp();

    std::deque<KeptKey> kept_;
    std::deque<HeldInput> held_;
    std::unordered_set<const QEvent*> handing_on_;
    std::uint64_t keys_kept_ = 0;
    std::uint64_t came_back_ = 0;  // from Hold to Delivering
    const QEvent* key_in_delivery_ = nullptr;
    bool key_reached_control_ = false;
    QTimer* give_up_ = nullptr;
};

}  // namespace window_system
