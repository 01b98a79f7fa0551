// The system menu each dialog keeps: Move and Close, then the program's own.
#include <cstring>
#include <string>
#include <vector>

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPointer>

#include "platform/window/handles.h"
#include "platform/window/menu.h"
#include "platform/window/messages.h"
#include "platform/window/system.h"
#include "platform/window/text/display_text.h"
#include "platform/window/window_actions.h"

namespace window_system {

namespace {

void SetDefaultItems(HMENU__& menu) {
    menu.items = {{SC_MOVE, "移動(&M)"}, {SC_CLOSE, "閉じる(&C)"}};
}

HMENU__* Known(HMENU menu) {
    System* system = Current();
    if (system == nullptr || menu == nullptr) return nullptr;
    for (const auto& known : system->menus) {
        if (known.get() == menu) return known.get();
    }
    return nullptr;
}

const HMENU__::Item* FindItem(HMENU menu, UINT item, UINT flags) {
    HMENU__* known = Known(menu);
    if (known == nullptr) return nullptr;
    if ((flags & MF_BYPOSITION) != 0) return item < known->items.size() ? &known->items[item] : nullptr;
    for (const auto& each : known->items) {
        if (each.id == item && each.id != 0) return &each;
    }
    return nullptr;
}

}  // namespace

namespace {

// from_keyboard: the menu comes up on its first entry, as the platform's
// menu opened by a key does; opened by the mouse, on none.
void RunSystemMenu(Window& dialog, int x, int y, bool from_keyboard) {
    if (dialog.widget == nullptr) return;
    HMENU menu = GetSystemMenu(dialog.handle, FALSE);
    QMenu popup(dialog.widget);
    popup.setFont(dialog.widget->font());
    for (const auto& item : menu->items) {
        if (item.id == 0) {
            popup.addSeparator();
            continue;
        }
        QAction* action = popup.addAction(DisplayText(item.text));
        action->setData(item.id);
    }
    const HWND handle = dialog.handle;
    // The choice is sent as it is made, the menu closed, from the menu's own
    // handling of the key or click, as the platform's menu sends it before
    // any further input is read: keys typed after the choice reach what it
    // opens. Sent once the menu's run has ended, they would be read first.
    QObject::connect(&popup, &QMenu::triggered, &popup, [handle](QAction* chosen) {
        // The menu ran an event loop of its own: the window may be gone.
        if (IsWindow(handle)) SendMessageA(handle, WM_SYSCOMMAND, chosen->data().toUInt(), 0);
    });
    // Highlighted as the menu is shown, before it reads a key typed after
    // the one that opened it.
    if (from_keyboard && !popup.actions().isEmpty()) {
        QObject::connect(&popup, &QMenu::aboutToShow, &popup,
                         [&popup] { popup.setActiveAction(popup.actions().first()); });
    }
    popup.exec(QPoint(x, y));
}

}  // namespace

void OpenSystemMenuAt(Window& dialog, int x, int y) { RunSystemMenu(dialog, x, y, false); }

void OpenSystemMenuFromKeyboard(Window& dialog) {
    if (dialog.widget == nullptr) return;
    const QPoint corner = dialog.widget->geometry().topLeft();
    RunSystemMenu(dialog, corner.x(), corner.y(), true);
}

}  // namespace window_system

HMENU GetSystemMenu(HWND window, BOOL revert) {
    window_system::System* system = window_system::Current();
    window_system::Window* dialog = system != nullptr ? system->registry.FindDialog(window) : nullptr;
    if (dialog == nullptr) return nullptr;
    if (dialog->system_menu == nullptr) {
        // Menus outlive their windows, so that a handle never names another menu.
        system->menus.push_back(std::make_unique<HMENU__>());
        dialog->system_menu = system->menus.back().get();
        window_system::SetDefaultItems(*dialog->system_menu);
    }
    if (revert) {
        window_system::SetDefaultItems(*dialog->system_menu);
        return nullptr;
    }
    return dialog->system_menu;
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, const char* text) {
    HMENU__* known = window_system::Known(menu);
    if (known == nullptr) return FALSE;
    if (flags == MF_SEPARATOR) {
        known->items.push_back({0, {}});
        return TRUE;
    }
    // Plain string items are all this menu offers.
    if (flags != MF_STRING || text == nullptr || id == 0) return FALSE;
    known->items.push_back({static_cast<UINT>(id), text});
    return TRUE;
}

int GetMenuItemCount(HMENU menu) {
    HMENU__* known = window_system::Known(menu);
    return known != nullptr ? static_cast<int>(known->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    const HMENU__::Item* item =
        position >= 0 ? window_system::FindItem(menu, static_cast<UINT>(position), MF_BYPOSITION) : nullptr;
    return item != nullptr ? item->id : static_cast<UINT>(-1);
}

int GetMenuStringA(HMENU menu, UINT item, char* buffer, int capacity, UINT flags) {
    const HMENU__::Item* found = window_system::FindItem(menu, item, flags);
    if (found == nullptr) return 0;
    const int length = static_cast<int>(found->text.size());
    if (buffer == nullptr || capacity <= 0) return length;
    const int copied = std::min(length, capacity - 1);
    std::memcpy(buffer, found->text.data(), static_cast<std::size_t>(copied));
    buffer[copied] = '\0';
    return copied;
}

void OpenSystemMenu(HWND window) {
    window_system::Registry* windows = window_system::Windows();
    window_system::Window* dialog = windows != nullptr ? windows->FindDialog(window) : nullptr;
    if (dialog == nullptr) return;
    const QPoint at = QCursor::pos();
    window_system::OpenSystemMenuAt(*dialog, at.x(), at.y());
}
