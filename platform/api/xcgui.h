// Our declarations of the DirectUI toolkit (XCGUI.dll) operations the
// plug-in uses. Handles are opaque values owned by the toolkit; text crosses
// as UTF-16.
#pragma once

#include <windows.h>

typedef void* HXCGUI;
typedef HXCGUI HWINDOW;
typedef HXCGUI HELE;
typedef HXCGUI HFONTX;
typedef HXCGUI HIMAGE;
typedef HXCGUI HBKM;
typedef HXCGUI HMENUX;
typedef HXCGUI HDRAW;

typedef INT_PTR(CALLBACK* XCCallUiThreadRoutine)(INT_PTR data);

// Object types, as XObj_GetType and XC_IsHXCGUI know them.
enum XCObjectType {
    XC_ERROR = -1,
    XC_NOTHING = 0,
    XC_WINDOW = 1,
    XC_FRAMEWINDOW = 3,
    XC_FONT = 6,
    XC_IMAGE = 7,
    XC_FLOATWINDOW = 4,
    XC_BKINFOM = 8,
    XC_MENU = 16,
    XC_ELE = 21,
    XC_BUTTON = 22,
    XC_COMBOBOX = 24,
    XC_SCROLLBAR = 25,
    XC_SLIDERBAR = 26,
    XC_LIST = 27,
    XC_LISTBOX = 28,
    XC_LISTVIEW = 29,
    XC_TREE = 30,
    XC_MENUBAR = 31,
    XC_TOOLBAR = 34,
    XC_TABBAR = 40,
    XC_LAYOUT = 42,
    XC_PANE = 41,
    XC_MENUBAR_BUTTON = 44,
    XC_EDIT = 45,
    XC_SHAPE_TEXT = 62,
    XC_SHAPE_PICTURE = 63,
};

// Window styles of XWnd_Create.
enum XCWindowStyle {
    XC_WINDOW_STYLE_NOTHING = 0,
    XC_WINDOW_STYLE_CAPTION = 0x0001,
    XC_WINDOW_STYLE_BORDER = 0x0002,
    XC_WINDOW_STYLE_CENTER = 0x0004,
    XC_WINDOW_STYLE_DRAG_BORDER = 0x0008,
    XC_WINDOW_STYLE_DRAG_WINDOW = 0x0010,
    XC_WINDOW_STYLE_ALLOW_MAXWINDOW = 0x0020,
    XC_WINDOW_STYLE_DEFAULT = 0x003F,
};

// An element's padding, as XEle_GetPadding gives it.
struct XCPaddingSize {
    int leftSize, topSize, rightSize, bottomSize;
};

// Borders an element can be dragged by (XEle_SetDragBorder), or-ed together.
enum XCDragBorder { XC_DRAG_BORDER_LEFT = 1, XC_DRAG_BORDER_TOP = 2, XC_DRAG_BORDER_RIGHT = 4, XC_DRAG_BORDER_BOTTOM = 8 };

// XWidget_LayoutItem_SetWidth / SetHeight modes.
enum XCLayoutSize { XC_LAYOUT_SIZE_FIXED = 0, XC_LAYOUT_SIZE_FILL = 1, XC_LAYOUT_SIZE_AUTO = 2 };

// Dock alignments of XFrameWnd_AddPane, and positions of XWnd_BindLayoutEle.
enum XCPaneAlign { XC_PANE_ALIGN_LEFT = 0, XC_PANE_ALIGN_TOP = 1, XC_PANE_ALIGN_RIGHT = 2, XC_PANE_ALIGN_BOTTOM = 3 };
enum XCBindPosition { XC_BIND_TOP = 0, XC_BIND_BOTTOM = 1, XC_BIND_LEFT = 2, XC_BIND_RIGHT = 3 };

// Button types of XBtn_SetType: a radio button is checked by a click, a check
// button toggles.
// Menu item flags (XMenu_AddItem, XMenu_SetItemFlags), or-ed together.
enum XCMenuItemFlag {
    XC_MENU_ITEM_FLAG_NORMAL = 0,
    XC_MENU_ITEM_FLAG_POPUP = 4,
    XC_MENU_ITEM_FLAG_SEPARATOR = 8,
    XC_MENU_ITEM_FLAG_DISABLE = 16,
};

// States of a menu item being drawn, or-ed together.
enum XCMenuItemState {
    XC_MENU_ITEM_STATE_SELECT = 1,
    XC_MENU_ITEM_STATE_POPUP = 4,
    XC_MENU_ITEM_STATE_SEPARATOR = 8,
    XC_MENU_ITEM_STATE_DISABLE = 16,
};

// Where XMenu_Popup places the menu's corner at the point given.
enum XCMenuPopupPosition { XC_MENU_POPUP_POSITION_LEFT_TOP = 0 };

// A menu item to draw (event XE_MENU_DRAW_ITEM): its menu and pop-up window,
// number, state, rectangle in the window, icon and label.
struct XCMenuDrawItem {
    HMENUX menu;
    HWINDOW window;
    int id;
    int state;
    RECT rect;
    HIMAGE icon;
    const WCHAR* text;
};

// A menu's pop-up window as it is created (event XE_MENU_POPUP_WND): the
// window, and the number of the item whose sub-menu it shows (-1: the menu
// itself, dropping down from its bar button).
struct XCMenuPopupWindow {
    HWINDOW window;
    int parentItem;
};

// A menu's pop-up window to draw the background of (event XE_MENU_DRAW_BACKGROUND).
struct XCMenuDrawBackground {
    HMENUX menu;
    HWINDOW window;
    int parentItem;  // as in XCMenuPopupWindow
};

// A list header item to draw (event XE_LIST_HEADER_DRAW_ITEM): its column,
// five values of the toolkit's own, and its rectangle in the header.
struct XCListHeaderItem {
    int index;
    int reserved[5];
    RECT rect;
};

// A list cell (events XE_LIST_TEMPLATE_MADE and XE_LIST_DRAW_ITEM): its row,
// its column (-1 for a whole row), its state and its rectangle in the list.
struct XCListItem {
    int index;
    int column;
    int state;
    RECT rect;
};

// Tree item identifiers of XTree_InsertItem*: no item (also the parent of
// the top items' place) and the place after the last child.
enum XCTreeItemId { XC_ID_ERROR = -1, XC_ID_ROOT = 0, XC_ID_LAST = -3 };
// States of a list or list box item being drawn.
enum XCListItemState { XC_LIST_ITEM_STATE_LEAVE = 0, XC_LIST_ITEM_STATE_STAY = 1, XC_LIST_ITEM_STATE_SELECT = 2 };

// A list box item whose template objects were just made (event
// XE_LISTBOX_TEMPLATE_MADE): its index, state and rectangle in the list box.
struct XCListBoxItem {
    int index;
    int state;
    RECT rect;
};

// Text alignment of XDraw_SetTextAlign, or-ed together.
enum XCTextAlign { XC_TEXT_ALIGN_LEFT = 0, XC_TEXT_ALIGN_RIGHT = 2, XC_TEXT_ALIGN_VCENTER = 4 };

// Pane states (XPane_GetState).
enum XCPaneState { XC_PANE_STATE_DOCKED = 1, XC_PANE_STATE_LOCKED = 2, XC_PANE_STATE_FLOATING = 3 };

enum XCButtonType { XC_BUTTON_TYPE_DEFAULT = 0, XC_BUTTON_TYPE_RADIO = 1, XC_BUTTON_TYPE_CHECK = 2 };

// Events and the handlers they call (C form; the C1 form takes the element
// or window handle first). `handled` stops the toolkit's own processing.
enum XCEvent {
    XE_MOUSE_ENTER = 6,        // int (BOOL* handled)
    XE_MOUSE_LEAVE = 8,        // int (BOOL* handled)
    XE_LBUTTONDOWN = 10,       // int (UINT flags, POINT* point, BOOL* handled); point in the element
    XE_LBUTTONUP = 11,         // int (UINT flags, POINT* point, BOOL* handled)
    XE_RBUTTONUP = 13,         // int (UINT flags, POINT* point, BOOL* handled); point in the element
    XE_LBUTTON_DBCLICK = 14,   // int (UINT flags, POINT* point, BOOL* handled)
    XE_PANE_CAPTION_ON = 31,   // int (BOOL* handled); a pane got the focus: its caption is the active one
    XE_PANE_CAPTION_OFF = 32,  // int (BOOL* handled); a pane lost the focus
    XE_BUTTON_CLICK = 34,      // int (BOOL* handled)
    XE_BUTTON_CHECK = 35,      // int (BOOL checked, BOOL* handled)
    XE_SIZE = 36,              // int (int flags, BOOL* handled)
    XE_SHOW = 37,              // int (BOOL shown, BOOL* handled); a pane starts or stops showing
    XE_SBAR_SCROLL = 56,       // int (int position, BOOL* handled)
    XE_MENU_POPUP = 57,        // int (HMENUX menu, BOOL* handled)
    XE_MENU_POPUP_WND = 58,    // int (HMENUX menu, XCMenuPopupWindow* popup, BOOL* handled)
    XE_MENU_SELECT = 59,       // int (int item, BOOL* handled)
    XE_MENU_DRAW_BACKGROUND = 60,  // int (HDRAW draw, XCMenuDrawBackground* background, BOOL* handled)
    XE_MENU_DRAW_ITEM = 61,    // int (HDRAW draw, XCMenuDrawItem* item, BOOL* handled)
    XE_MENU_EXIT = 62,         // int (BOOL* handled)
    XE_COMBOBOX_SELECT = 71,   // int (int item, BOOL* handled); handled: the selection does not happen
    XE_COMBOBOX_POPUP = 72,    // int (HWINDOW dropDown, HELE list, BOOL* handled); the list is about to drop down
    XE_LISTBOX_TEMPLATE_MADE = 82,   // int (XCListBoxItem* item, BOOL* handled); the item's template objects are made
    XE_LISTBOX_SELECT = 86,          // int (int item, BOOL* handled); -1: none
    XE_LIST_TEMPLATE_MADE = 102,     // int (XCListItem* item, BOOL* handled); the row's template objects are made
    XE_LIST_DRAW_ITEM = 105,         // int (HDRAW draw, XCListItem* item, BOOL* handled); before the cell's template
    XE_LIST_HEADER_DRAW_ITEM = 107,  // int (HDRAW draw, XCListHeaderItem* item, BOOL* handled); handled: drawn
    XE_TREE_TEMPLATE_MADE = 122,     // int (int item, BOOL* handled); an item's template objects were made
    XE_TREE_SELECT = 126,            // int (int item, BOOL* handled); the user selected an item
    XE_TREE_EXPAND = 127,      // int (int item, BOOL expanded, BOOL* handled)
    XE_LISTVIEW_SELECT = 146,  // int (int group, int item, BOOL* handled); the user selected an item
    XE_LISTVIEW_EXPAND = 147,  // int (int group, BOOL expanded, BOOL* handled); the user expanded or collapsed a group
    XE_EDIT_CHANGED = 180,           // int (BOOL* handled); the user changed the text of an edit or a combo box
    XE_TABBAR_DELETE = 222,    // int (int label, BOOL* handled); handled: the label stays
    XWM_CLOSE = 16,            // int (BOOL* handled); handled: the window stays
    XWM_FLOAT_PANE = 28690,    // int (HWINDOW floatingWindow, HELE pane, BOOL* handled)
    XWM_DOCK_CHANGED = 28692,  // int (BOOL* handled)
};

#if defined(_WIN32)
#define TRV_XCGUI_API extern "C"
#else
#define TRV_XCGUI_API SIMAPI
#endif

#define TRV_XCGUI_FUNCTION(result, name, parameters, arguments) TRV_XCGUI_API result WINAPI name parameters;
#include "xcgui_functions.h"
#undef TRV_XCGUI_FUNCTION
