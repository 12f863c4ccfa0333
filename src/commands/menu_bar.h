// The frame's menu bar "winMainTopMenu": thirteen menus that mirror the host's
// menu commands, built from entry tables with numbered entries, shortcut
// texts and icons, and the bar buttons' looks while menus open and close.
#pragma once

#include <xcgui.h>

#include <string>
#include <vector>

// 1 from the moment a menu of the bar pops up until the menus close; the
// buttons ignore the pointer meanwhile.
extern LONG menuOpen;

constexpr int menuBarMenuCount = 13;

// One item of a menu as it is added: its number (0 for a separator), the
// number of the entry whose sub-menu holds it (0: the menu itself), the label
// and icon file name taken from its table entry, and its flags.
struct MenuBarItem {
    int number;
    int parent;
    std::string label;
    std::string icon;
    int flags;  // XC_MENU_ITEM_FLAG_*: separator, or the owner of a sub-menu
};

// The items of menu `menu` (1 to 13) in the order they are added.
std::vector<MenuBarItem> menuBarItems(int menu);
// An entry "text|shortcut|icon" becomes text, spaces up to a common column,
// shortcut, "|" and icon; entries of any other shape stay as they are.
std::string rewriteMenuEntry(const std::string& entry);

// A menu's pop-up window was made (event 58): its class gets the drop
// shadow; an empty menu shows the settings view in a 400 x 300 window. The
// project tree's context menu uses it too.
int CALLBACK onMenuWindowCreated(HELE element, HMENUX menu, XCMenuPopupWindow* popup, BOOL* handled);

// Draws one menu entry (event 61): a separator line, or the highlight, the
// sub-menu arrow, the icon (drawMenuIcon) and the label: its name left, its
// shortcut (after the padding) right, greyed while the entry is unavailable.
// The context menus draw their entries with it too.
int CALLBACK onDrawMenuItem(HDRAW draw, XCMenuDrawItem* item, BOOL* handled);

// Draws a menu entry's icon centred in the menu's icon column and in the
// entry's row, never left of the column or above the row; nothing for a row
// under 3 high or an icon under 2 wide or high. The context menus use it too.
void drawMenuIcon(HDRAW draw, HMENUX menu, HIMAGE icon, const RECT& row);

// A menu pop-up's face: a one-pixel frame line of colour `line` around the
// dark face. The context menus draw theirs with it too.
void drawMenuFace(HDRAW draw, HWINDOW popup, COLORREF line);

// Fills "winMainTopMenu" with its buttons and menus and registers its handlers.
void buildMenuBar();
