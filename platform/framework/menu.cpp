#include "platform/framework/menu.h"

#include <map>
#include <memory>

#include "platform/window/menu.h"

CMenu* CMenu::FromHandle(HMENU menu) {
    if (menu == nullptr) return nullptr;
    static std::map<HMENU, std::unique_ptr<CMenu>> objects;
    std::unique_ptr<CMenu>& object = objects[menu];
    if (!object) {
        object = std::make_unique<CMenu>();
        object->m_hMenu = menu;
    }
    return object.get();
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, const char* text) { return AppendMenuA(m_hMenu, flags, id, text); }

int CMenu::GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }

UINT CMenu::GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
