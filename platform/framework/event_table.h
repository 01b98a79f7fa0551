// Event tables: per class, constant data binding window messages and control
// notices to member handlers, chained to the base class's table.
//
// An entry names a message; for WM_COMMAND it also names the control id and
// the notice code. The handler's signature decides how the message's
// parameters reach it:
//   void ()                      any message; the result is 0
//   void (UINT, LPARAM)          WM_SYSCOMMAND: the command and its parameter
//   LRESULT (WPARAM, LPARAM)     any message, its result returned
//   HCURSOR ()                   WM_QUERYDRAGICON: the icon returned
// Whatever no table of the chain binds goes to the default handling.
#pragma once

#include <span>
#include <type_traits>

#include "platform/base/types.h"
#include "platform/window/messages.h"

class CCmdTarget;

struct EventEntry {
    UINT message = 0;
    UINT id = 0;
    UINT code = 0;
    LRESULT (*invoke)(CCmdTarget* target, WPARAM wparam, LPARAM lparam) = nullptr;

    bool Matches(UINT msg, UINT control_id, UINT notice) const {
        return message == msg && (msg != WM_COMMAND || (id == control_id && code == notice));
    }
};

struct EventTable {
    const EventTable* base = nullptr;
    std::span<const EventEntry> entries;

    // The first entry of this table or its bases that takes the message.
    const EventEntry* Find(UINT message, UINT id, UINT code) const {
        for (const EventTable* table = this; table != nullptr; table = table->base) {
            for (const EventEntry& entry : table->entries) {
                if (entry.Matches(message, id, code)) return &entry;
            }
        }
        return nullptr;
    }
};

namespace event_table_detail {

template <class>
struct MemberOf;
template <class C, class R, class... Args>
struct MemberOf<R (C::*)(Args...)> {
    using Class = C;
    using Signature = R(Args...);
};

template <auto Handler>
LRESULT Invoke(CCmdTarget* target, WPARAM wparam, LPARAM lparam) {
    using Traits = MemberOf<decltype(Handler)>;
    using Signature = typename Traits::Signature;
    auto* self = static_cast<typename Traits::Class*>(target);
    if constexpr (std::is_same_v<Signature, LRESULT(WPARAM, LPARAM)>) {
        return (self->*Handler)(wparam, lparam);
    } else if constexpr (std::is_same_v<Signature, void(UINT, LPARAM)>) {
        (self->*Handler)(static_cast<UINT>(wparam), lparam);
        return 0;
    } else if constexpr (std::is_same_v<Signature, HCURSOR()>) {
        return reinterpret_cast<LRESULT>((self->*Handler)());
    } else {
        static_assert(std::is_same_v<Signature, void()>, "unsupported handler signature");
        (self->*Handler)();
        return 0;
    }
}

}  // namespace event_table_detail

// An entry for a window message (any source).
template <auto Handler>
constexpr EventEntry MessageEntry(UINT message) {
    return EventEntry{message, 0, 0, &event_table_detail::Invoke<Handler>};
}

// An entry for WM_COMMAND from control `id` with notice `code`.
template <auto Handler>
constexpr EventEntry CommandEntry(UINT id, UINT code) {
    return EventEntry{WM_COMMAND, id, code, &event_table_detail::Invoke<Handler>};
}
