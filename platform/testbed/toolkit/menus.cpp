// Menu bars and pop-up menus of the toolkit stand-in: a bar's buttons each
// drop down a menu of numbered items; a user opens a menu, selects an item
// or closes the menus, and the bar raises its events.
#include <algorithm>

#include "toolkit_internal.h"

namespace trvsim::xc {

namespace {

MenuBar* menuBarOf(HELE handle) { return elementAs<MenuBar>(handle, XC_MENUBAR); }
Menu* menuOf(HMENUX handle) { return dynamic_cast<Menu*>(objectOf(handle)); }

MenuBarButton* buttonAt(const MenuBar& bar, int index) {
    if (index < 0 || size_t(index) >= bar.children.size()) return nullptr;
    return elementAs<MenuBarButton>(bar.children[size_t(index)], XC_MENUBAR_BUTTON);
}

const Menu::Item* itemNumbered(const Menu& menu, int id) {
    auto at = std::find_if(menu.items.begin(), menu.items.end(), [id](const Menu::Item& i) { return i.id == id; });
    return at == menu.items.end() ? nullptr : &*at;
}

void addItem(HMENUX handle, int id, const WCHAR* text, int parent, HIMAGE icon, int flags) {
    Menu* menu = menuOf(handle);
    if (!menu) fail("XMenu_AddItem on a handle that is not a menu");
    if (parent != 0 && !itemNumbered(*menu, parent)) fail("XMenu_AddItem under a parent item the menu lacks");
    menu->items.push_back({id, textOf(text), parent, icon, flags, {}});
}

int itemState(const Menu::Item& item) {
    return item.flags & XC_MENU_ITEM_FLAG_SEPARATOR ? XC_MENU_ITEM_STATE_SEPARATOR
           : item.flags & XC_MENU_ITEM_FLAG_POPUP   ? XC_MENU_ITEM_STATE_POPUP
                                                     : 0;
}

// An owner-drawn menu's items (those of the menu itself, not of its
// sub-menus) are drawn one below the other as the menu opens: each on a
// surface of its own, kept with the item.
void drawMenuItems(HELE bar, Menu& menu) {
    if (!menu.drawItem) return;
    int top = 0;
    for (Menu::Item& item : menu.items) {
        if (item.parent != 0) continue;
        auto owned = std::make_unique<DrawSurface>();
        DrawSurface* surface = owned.get();
        HDRAW draw = addObject(std::move(owned));
        WString text = item.text;
        XCMenuDrawItem record{menu.handle, nullptr, item.id, itemState(item), {0, top, Menu::width, top + menu.itemHeight},
                              item.icon, text.c_str()};
        raiseEvent(bar, XE_MENU_DRAW_ITEM, nullptr, draw, &record);
        item.drawn = surface->drawn;
        toolkit().objects.erase(reinterpret_cast<UINT_PTR>(draw));
        top += menu.itemHeight;
    }
}

}  // namespace

// Buttons stand side by side from the bar's left edge, at the top.
void layOutMenuBar(MenuBar& bar) {
    int x = 0;
    for (HELE child : bar.children)
        if (Element* button = elementOf(child)) {
            int width = button->rect.right - button->rect.left, height = button->rect.bottom - button->rect.top;
            button->rect = {x, 0, x + width, height};
            x += width;
        }
}

TOOLKIT_API bool userOpenMenu(HELE barHandle, int index) {
    MenuBar* bar = menuBarOf(barHandle);
    MenuBarButton* button = bar ? buttonAt(*bar, index) : nullptr;
    if (!button) return false;
    if (bar->openButton) userCloseMenus(barHandle);
    bar->openButton = button->handle;
    raiseEvent(barHandle, XE_MENU_POPUP, nullptr, button->menu);
    if (Menu* menu = menuOf(button->menu)) drawMenuItems(barHandle, *menu);
    return true;
}

TOOLKIT_API bool userSelectMenuItem(HELE barHandle, int id) {
    Menu* menu = openMenuOf(barHandle);
    const Menu::Item* item = menu ? itemNumbered(*menu, id) : nullptr;
    if (!item || item->flags & (XC_MENU_ITEM_FLAG_SEPARATOR | XC_MENU_ITEM_FLAG_POPUP)) return false;
    raiseEvent(barHandle, XE_MENU_SELECT, nullptr, id);
    userCloseMenus(barHandle);
    return true;
}

TOOLKIT_API void userCloseMenus(HELE barHandle) {
    MenuBar* bar = menuBarOf(barHandle);
    if (!bar || !bar->openButton) return;
    bar->openButton = nullptr;
    raiseEvent(barHandle, XE_MENU_EXIT, nullptr);
}

TOOLKIT_API Menu* openMenuOf(HELE barHandle) {
    MenuBar* bar = menuBarOf(barHandle);
    auto* button = bar ? elementAs<MenuBarButton>(bar->openButton, XC_MENUBAR_BUTTON) : nullptr;
    return button ? menuOf(button->menu) : nullptr;
}

}  // namespace trvsim::xc

using namespace trvsim;
using namespace trvsim::xc;

TOOLKIT_API void WINAPI XMenuBar_SetButtonHeight(HELE bar, int height) {
    if (MenuBar* b = menuBarOf(bar)) b->buttonHeight = height;
}

// A new button, as wide as its text, with an empty menu of its own.
TOOLKIT_API int WINAPI XMenuBar_AddButton(HELE barHandle, const WCHAR* text) {
    MenuBar* bar = menuBarOf(barHandle);
    if (!bar) return -1;
    auto menu = std::make_unique<Menu>();
    menu->type = XC_MENU;
    HMENUX menuHandle = addObject(std::move(menu));
    WString title = textOf(text);
    int height = bar->buttonHeight ? bar->buttonHeight : bar->rect.bottom - bar->rect.top;
    MenuBarButton* button =
        makeElement<MenuBarButton>(XC_MENUBAR_BUTTON, 0, 0, 8 * int(title.size()) + 10, height, barHandle);
    button->text = title;
    button->menu = menuHandle;
    layOutMenuBar(*bar);
    return int(bar->children.size()) - 1;
}

TOOLKIT_API HMENUX WINAPI XMenuBar_GetMenu(HELE bar, int index) {
    MenuBar* b = menuBarOf(bar);
    MenuBarButton* button = b ? buttonAt(*b, index) : nullptr;
    return button ? button->menu : nullptr;
}

TOOLKIT_API HELE WINAPI XMenuBar_GetButton(HELE bar, int index) {
    MenuBar* b = menuBarOf(bar);
    MenuBarButton* button = b ? buttonAt(*b, index) : nullptr;
    return button ? button->handle : nullptr;
}

TOOLKIT_API void WINAPI XMenu_SetItemHeight(HMENUX menu, int height) {
    if (Menu* m = menuOf(menu)) m->itemHeight = height;
}

TOOLKIT_API void WINAPI XMenu_EnableDrawBackground(HMENUX menu, BOOL enable) {
    if (Menu* m = menuOf(menu)) m->drawBackground = enable;
}

TOOLKIT_API void WINAPI XMenu_EnableDrawItem(HMENUX menu, BOOL enable) {
    if (Menu* m = menuOf(menu)) m->drawItem = enable;
}

TOOLKIT_API void WINAPI XMenu_AddItem(HMENUX menu, int item, const WCHAR* text, int parent, int flags) {
    addItem(menu, item, text, parent, nullptr, flags);
}

TOOLKIT_API void WINAPI XMenu_AddItemIcon(HMENUX menu, int item, const WCHAR* text, int parent, HIMAGE image,
                                         int flags) {
    addItem(menu, item, text, parent, image, flags);
}

TOOLKIT_API BOOL WINAPI XMenu_SetItemFlags(HMENUX menu, int item, int flags) {
    Menu* m = menuOf(menu);
    if (!m) return FALSE;
    for (Menu::Item& i : m->items)
        if (i.id == item) {
            i.flags = flags;
            return TRUE;
        }
    return FALSE;
}

TOOLKIT_API int WINAPI XMenu_GetItemCount(HMENUX menu) {
    Menu* m = menuOf(menu);
    return m ? int(m->items.size()) : 0;
}

TOOLKIT_API int WINAPI XMenu_GetLeftWidth(HMENUX menu) { return menuOf(menu) ? Menu::leftWidth : 0; }
