// Menu bars and pop-up menus of the toolkit stand-in: a bar's buttons each
// drop down a menu of numbered items; a menu made apart pops up alone for an
// element. A user opens a menu, selects an item or closes the menus, and the
// bar (or the element) raises the menu's events.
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

const char* const popupClass = "XCGUI_PopupMenu";

// Whether an item shows in the pop-up of `parentItem` (-1: the menu's own).
bool shownIn(const Menu::Item& item, int parentItem) { return item.parent == (parentItem < 0 ? 0 : parentItem); }

// The sub-menu the pointed item keeps open: its own, or the one holding it; 0: none.
int subMenuOfPointed(const Menu& menu) {
    const Menu::Item* pointed = menu.pointed ? itemNumbered(menu, menu.pointed) : nullptr;
    if (!pointed) return 0;
    return pointed->flags & XC_MENU_ITEM_FLAG_POPUP ? pointed->id : pointed->parent;
}

// Whether an item stands in one of the menu's open pop-ups.
bool isShown(const Menu& menu, const Menu::Item& item) {
    return std::any_of(menu.popups.begin(), menu.popups.end(),
                       [&](const Menu::Popup& p) { return shownIn(item, p.parentItem); });
}

// The pointed item is highlighted, and so is the owner of the sub-menu it keeps open.
int itemState(const Menu& menu, const Menu::Item& item) {
    if (item.flags & XC_MENU_ITEM_FLAG_SEPARATOR) return XC_MENU_ITEM_STATE_SEPARATOR;
    int state = item.flags & XC_MENU_ITEM_FLAG_POPUP ? XC_MENU_ITEM_STATE_POPUP : 0;
    if (item.flags & XC_MENU_ITEM_FLAG_DISABLE) state |= XC_MENU_ITEM_STATE_DISABLE;
    if (menu.pointed && (item.id == menu.pointed || item.id == subMenuOfPointed(menu))) state |= XC_MENU_ITEM_STATE_SELECT;
    return state;
}

// Raises a drawing event on a fresh surface and returns what its handlers drew.
template <class Record>
std::vector<Drawn> drawWith(HELE bar, int event, Record* record) {
    auto owned = std::make_unique<DrawSurface>();
    DrawSurface* surface = owned.get();
    HDRAW draw = addObject(std::move(owned));
    raiseEvent(bar, event, nullptr, draw, record);
    std::vector<Drawn> drawn = std::move(surface->drawn);
    toolkit().objects.erase(reinterpret_cast<UINT_PTR>(draw));
    return drawn;
}

// An owner-drawn menu's items of one pop-up are drawn one below the other,
// each on a surface of its own, kept with the item.
void drawPopupItems(Menu& menu, const Menu::Popup& popup) {
    if (!menu.drawItem) return;
    int top = 0;
    for (Menu::Item& item : menu.items) {
        if (!shownIn(item, popup.parentItem)) continue;
        WString text = item.text;
        XCMenuDrawItem record{menu.handle,          popup.window, item.id, itemState(menu, item),
                              {0, top, Menu::width, top + menu.itemHeight}, item.icon, text.c_str()};
        item.drawn = drawWith(menu.owner, XE_MENU_DRAW_ITEM, &record);
        top += menu.itemHeight;
    }
}

void drawPopups(Menu& menu) {
    for (const Menu::Popup& popup : menu.popups) drawPopupItems(menu, popup);
}

// A pop-up window at a screen position, one row per item it shows: the bar
// hears of it (event 58) and, when the menu draws its own background, draws it (event 60).
void openPopup(Menu& menu, int parentItem, POINT at) {
    int rows = int(std::count_if(menu.items.begin(), menu.items.end(),
                                 [&](const Menu::Item& i) { return shownIn(i, parentItem); }));
    HELE bar = menu.owner;
    HWINDOW window = createWindow(XC_WINDOW, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, WS_POPUP, popupClass, at.x, at.y,
                                  Menu::width, std::max(rows, 1) * menu.itemHeight, nullptr, menu.ownerWindow);
    if (!window) fail("a menu's pop-up window could not be made");
    ShowWindow(XWnd_GetHWND(window), SW_SHOWNOACTIVATE);
    menu.popups.push_back({window, parentItem, {}});
    XCMenuPopupWindow created{window, parentItem};
    raiseEvent(bar, XE_MENU_POPUP_WND, nullptr, menu.handle, &created);
    if (!menu.drawBackground) return;
    XCMenuDrawBackground record{menu.handle, window, parentItem};
    std::vector<Drawn> background = drawWith(bar, XE_MENU_DRAW_BACKGROUND, &record);
    for (Menu::Popup& popup : menu.popups)
        if (popup.window == window) popup.background = std::move(background);
}

// Closes the menu's pop-ups from the one at `from` on.
void closePopups(Menu& menu, size_t from) {
    while (menu.popups.size() > from) {
        HWND hwnd = XWnd_GetHWND(menu.popups.back().window);
        menu.popups.pop_back();
        DestroyWindow(hwnd);
    }
}

// Where a pop-up drops down from its bar button: the button's bottom-left corner on the screen.
POINT belowButton(HELE button) {
    RECT rect{0, 0, XEle_GetWidth(button), XEle_GetHeight(button)};
    XEle_RectClientToWndClient(button, &rect);
    POINT corner{rect.left, rect.bottom};
    ClientToScreen(XWnd_GetHWND(windowOfElement(button)), &corner);
    return corner;
}

// Where a sub-menu opens: beside its owner's row of the menu's own pop-up.
POINT besideItem(const Menu& menu, int owner) {
    RECT rect{};
    GetWindowRect(XWnd_GetHWND(menu.popups.front().window), &rect);
    int row = 0;
    for (const Menu::Item& item : menu.items) {
        if (item.id == owner) break;
        if (item.parent == 0) ++row;
    }
    return {rect.right, rect.top + row * menu.itemHeight};
}

}  // namespace

TOOLKIT_API bool userOpenMenu(HELE barHandle, int index) {
    MenuBar* bar = menuBarOf(barHandle);
    MenuBarButton* button = bar ? buttonAt(*bar, index) : nullptr;
    if (!button) return false;
    if (bar->openButton) userCloseMenus(barHandle);
    bar->openButton = button->handle;
    raiseEvent(barHandle, XE_MENU_POPUP, nullptr, button->menu);
    Menu* menu = menuOf(button->menu);
    if (!menu) return true;
    menu->pointed = 0;
    menu->ownerWindow = XWnd_GetHWND(windowOfElement(barHandle));
    openPopup(*menu, -1, belowButton(button->handle));
    drawPopups(*menu);
    return true;
}

TOOLKIT_API bool userPointAtMenuItem(HELE barHandle, int id) {
    Menu* menu = openMenuOf(barHandle);
    const Menu::Item* item = menu && id ? itemNumbered(*menu, id) : nullptr;
    if (!item || item->flags & XC_MENU_ITEM_FLAG_SEPARATOR || !isShown(*menu, *item)) return false;
    menu->pointed = id;
    int wanted = subMenuOfPointed(*menu);
    int shown = menu->popups.size() > 1 ? menu->popups[1].parentItem : 0;
    if (wanted != shown) {
        closePopups(*menu, 1);
        if (wanted) openPopup(*menu, wanted, besideItem(*menu, wanted));
    }
    drawPopups(*menu);
    return true;
}

TOOLKIT_API bool userSelectMenuItem(HELE barHandle, int id) {
    Menu* menu = openMenuOf(barHandle);
    const Menu::Item* item = menu && id ? itemNumbered(*menu, id) : nullptr;
    const int unselectable = XC_MENU_ITEM_FLAG_SEPARATOR | XC_MENU_ITEM_FLAG_POPUP | XC_MENU_ITEM_FLAG_DISABLE;
    if (!item || item->flags & unselectable || !isShown(*menu, *item)) return false;
    raiseEvent(barHandle, XE_MENU_SELECT, nullptr, id);
    userCloseMenus(barHandle);
    return true;
}

TOOLKIT_API void userCloseMenus(HELE barHandle) {
    Menu* popped = poppedMenu();
    if (popped && popped->owner == barHandle) {
        HMENUX handle = popped->handle;
        closePopups(*popped, 0);
        toolkit().poppedMenu = nullptr;
        raiseEvent(barHandle, XE_MENU_EXIT, nullptr);
        toolkit().objects.erase(reinterpret_cast<UINT_PTR>(handle));
        return;
    }
    MenuBar* bar = menuBarOf(barHandle);
    if (!bar || !bar->openButton) return;
    if (Menu* menu = openMenuOf(barHandle)) {
        closePopups(*menu, 0);
        menu->pointed = 0;
    }
    bar->openButton = nullptr;
    raiseEvent(barHandle, XE_MENU_EXIT, nullptr);
}

TOOLKIT_API void userPointAtMenuButton(HELE barHandle, int index) {
    MenuBar* bar = menuBarOf(barHandle);
    if (!bar) return;
    MenuBarButton* button = index < 0 ? nullptr : buttonAt(*bar, index);
    HELE target = button ? button->handle : nullptr;
    if (target == bar->pointedButton) return;
    if (HELE left = bar->pointedButton) userHover(left, false);
    bar = menuBarOf(barHandle);
    if (!bar) return;
    bar->pointedButton = target;
    if (target) userHover(target, true);
}

TOOLKIT_API Menu* poppedMenu() { return menuOf(toolkit().poppedMenu); }

TOOLKIT_API Menu* openMenuOf(HELE barHandle) {
    if (Menu* popped = poppedMenu(); popped && popped->owner == barHandle) return popped;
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
    menu->owner = barHandle;
    HMENUX menuHandle = addObject(std::move(menu));
    WString title = textOf(text);
    int height = bar->buttonHeight ? bar->buttonHeight : bar->rect.bottom - bar->rect.top;
    MenuBarButton* button =
        makeElement<MenuBarButton>(XC_MENUBAR_BUTTON, 0, 0, 8 * int(title.size()) + 10, height, barHandle);
    button->text = title;
    button->menu = menuHandle;
    layOutAround(barHandle);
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

// A menu made apart starts with the items 22 high.
TOOLKIT_API HMENUX WINAPI XMenu_Create() {
    requireInitialised("XMenu_Create");
    auto menu = std::make_unique<Menu>();
    menu->type = XC_MENU;
    menu->apart = true;
    menu->itemHeight = 22;
    return addObject(std::move(menu));
}

// Pops the menu up with its top-left corner at a screen point, for an
// element that hears its events, in a window owned by `parentWindow`. One
// menu pops up at a time: one that is up closes first. Only menus made apart
// pop up so, and only once.
TOOLKIT_API BOOL WINAPI XMenu_Popup(HMENUX handle, HWND parentWindow, int x, int y, HELE parentElement, int position) {
    Menu* menu = menuOf(handle);
    if (!menu || !menu->apart || !menu->popups.empty()) fail("XMenu_Popup on a menu not made by XMenu_Create, or up already");
    if (position != XC_MENU_POPUP_POSITION_LEFT_TOP) fail("XMenu_Popup at a position other than left-top is not simulated");
    if (!elementOf(parentElement)) fail("XMenu_Popup without the element that hears its events");
    if (Menu* up = poppedMenu()) userCloseMenus(up->owner);
    menu->owner = parentElement;
    menu->ownerWindow = parentWindow;
    toolkit().poppedMenu = handle;
    raiseEvent(parentElement, XE_MENU_POPUP, nullptr, handle);
    openPopup(*menu, -1, {x, y});
    drawPopups(*menu);
    return TRUE;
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

TOOLKIT_API int WINAPI XMenu_GetParentItem(HMENUX menu, int item) {
    Menu* m = menuOf(menu);
    const Menu::Item* found = m ? itemNumbered(*m, item) : nullptr;
    return found ? found->parent : -1;
}
