// State of the toolkit stand-in, open to the simulated IDE's snapshot and to
// tests. Everything here is touched on the toolkit's UI thread only.
#pragma once

#include <xcgui.h>

#include "../testbed_control.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace trvsim::xc {

enum class Category { Window, Element, Other };

// A registered event handler; the C1 form gets the object's handle first.
struct Handler {
    void* function;
    bool withHandle;
};

struct Object {
    int type = XC_NOTHING;
    Category category = Category::Other;
    HXCGUI handle{};
    std::map<int, std::vector<Handler>> events;
    WString bkInfo;  // the last background-info string given
    virtual ~Object() = default;
};

struct Font : Object {
    WString name;
    int size = 0;
    int style = 0;
};

struct Image : Object {
    std::string file;  // host path; empty for an image loaded from memory
    std::string data;  // the file's bytes, for an image loaded from memory
    bool stretch = false;
    int width = 0, height = 0;  // read from a PNG file's header; 0 for other kinds
};

// One thing drawn on a drawing surface: a filled rectangle (two points), a
// line (two points), a filled polygon, an image (its top-left point) or a
// text (its rectangle's two points, with the text alignment), in the brush
// colour of the moment.
struct Drawn {
    enum class Kind { Fill, Line, Polygon, Image, Text } kind;
    std::vector<POINT> points;
    COLORREF colour;
    HIMAGE image{};
    WString text;
    int align = 0;
};

// What a drawing event's handlers drew, in order.
struct DrawSurface : Object {
    COLORREF brush = 0;
    int align = 0;
    std::vector<Drawn> drawn;
};

// The background manager of an element or window.
struct BackgroundManager : Object {
    HXCGUI owner{};
};

// Where a layout puts its children on an axis when they leave room.
enum class LayoutAlign { Start, Centre, End };

struct Element : Object {
    HXCGUI parent{};  // an element or a window
    std::vector<HELE> children;
    WString name;  // from its layout file
    WString text;
    WString tooltip;
    RECT rect{};  // in the parent's coordinates (from its top-left corner), set by the layout
    COLORREF textColour = 0;
    BYTE textAlpha = 255;
    HFONTX font{};  // its own font; none: the default
    RECT padding{};  // between its edges (inside its border) and its children
    bool mouseThrough = false;
    bool pointed = false;  // the pointer is over it
    bool enabled = true;
    bool visible = true;
    bool backgroundTransparent = false;
    bool cssEnabled = true;
    // How the layout sizes it in its parent (XC_LAYOUT_SIZE_*), and its size when fixed.
    int widthMode = XC_LAYOUT_SIZE_FIXED, heightMode = XC_LAYOUT_SIZE_FIXED;
    SIZE fixedSize{};
    // The side of its parent it is docked to, out of the flow (XC_PANE_ALIGN_*; -1: none).
    int dockSide = -1;
    // How it lays out its children: the direction they flow in, the space
    // between them, and where they sit when they leave room on either axis.
    bool horizontalFlow = false;
    int space = 0;
    LayoutAlign alignH = LayoutAlign::Start, alignV = LayoutAlign::Start;
    int redraws = 0;
    int layoutAdjustments = 0;
    HXCGUI background{};  // its background manager, made on first request
    SIZE minSize{};
    RECT border{};  // border sizes: left, top, right, bottom
    // Borders the user can drag (XC_DRAG_BORDER_* or-ed), and the element a
    // drag of the bound border resizes too, with the space kept between the two.
    int dragBorders = 0;
    int dragBoundBorder = 0;
    HELE dragBound{};
    int dragBoundSpace = 0;
    // Scroll views (lists, list boxes, trees, edits): their scroll bars.
    struct ScrollView {
        bool showH = true, showV = true;
        bool autoShow = false;
        int barSize = 0;  // 0: the toolkit's default
    } scrollView;
};

// A picture shape: an image drawn over its rectangle.
struct ShapePicture : Element {
    HIMAGE image{};
};

struct Button : Element {
    HIMAGE icon{};
    HIMAGE disabledIcon{};
    int buttonType = XC_BUTTON_TYPE_DEFAULT;
    bool checked = false;
};

// An edit: where its caret is and where its view last scrolled to (both
// positions in its text).
struct Edit : Element {
    size_t caret = 0;
    size_t scrolledTo = 0;
    bool autoWrap = false, multiLine = false, readOnly = false;
    size_t selectionStart = 0, selectionEnd = 0;  // the selected text: [start, end)
};

// What list boxes and lists share: the item template and heights, the
// selection mode, the adapter, the selected item (-1: none) and the refreshes
// asked for (item indexes in order, and full refreshes of the data).
//
// An item shows once it is drawn (XEle_RedrawEle): its template objects are
// made then (shape texts by their template identifiers; the view hears of
// them), and a list draws its header items and each cell of each row through
// their drawing events. A change of an item's texts, or a refresh, makes them
// again at the next drawing.
struct ItemView : Element {
    WString itemTemplate;
    int itemHeight = 0, selectedItemHeight = 0;
    bool multiSelect = true;
    bool adapter = false;
    int selected = -1;
    std::vector<int> itemRefreshes;
    int dataRefreshes = 0;
    struct Shown {
        std::vector<std::pair<int, HXCGUI>> objects;  // template identifier, shape text
        std::vector<Drawn> drawn;                     // what the drawing events of the row's cells drew
    };
    std::map<int, Shown> shown;  // by item index
};

// A list box: its items' texts by column, column 0's image, and images set
// by template element name; the list of a combo box's drop-down shows the
// items of its combo box instead.
struct ListBox : ItemView {
    struct Item {
        std::map<int, WString> texts;
        HIMAGE image{};
        std::map<WString, HIMAGE> images;
        WString text(int column) const {
            auto found = texts.find(column);
            return found == texts.end() ? WString() : found->second;
        }
    };
    std::vector<Item> items;
    HELE comboBox{};
};

// A list view: groups of items, each group with its texts by column and
// whether it is expanded; each item with its image (column 0) and texts by
// column. Item indexes count within their group. The selection is an item
// of a group (`selected` the item, -1: none).
struct ListView : ItemView {
    struct Item {
        HIMAGE image{};
        std::map<int, WString> texts;
    };
    struct Group {
        std::map<int, WString> texts;
        bool expanded = true;
        std::vector<Item> items;
    };
    std::vector<Group> groups;
    SIZE itemSize{};
    int selectedGroup = -1;
};

// A list: columns under a header, rows of cells (a row holds one cell per
// column).
struct List : ItemView {
    struct Column {
        int width;
        WString name, text;
    };
    int headerHeight = 0;
    int rowSpace = 0;
    bool headerAdapter = false;
    std::vector<Column> columns;
    std::vector<std::vector<WString>> rows;
    std::vector<std::vector<INT_PTR>> rowData;  // each cell's item data, as `rows`
    HELE header{};                              // made when first asked for
    // What the plug-in drew for each header item when the list was last drawn.
    std::vector<std::vector<Drawn>> headerDrawn;
};

// A tree: its items by identifier (from 1, never reused), the top items and
// each item's children in order. An item holds one value per column of its
// template (the template's named elements, in the file's order): a text or an
// image.
struct Tree : ItemView {
    struct Value {
        WString text;
        HIMAGE image{};
    };
    struct Item {
        int parent = 0;  // 0: a top item
        std::vector<int> children;
        std::vector<Value> values;
        bool expanded = false;
        std::map<int, HXCGUI> objects;  // its template objects by their identifier, once made
    };
    std::vector<WString> columns;  // the template's column names
    // The template's objects: identifier and object type (a button, an image
    // or a text), in the file's order.
    std::vector<std::pair<int, int>> templateObjects;
    std::unordered_map<int, Item> items;  // by identifier: looked up on every call
    std::vector<int> top;
    int nextItem = 1;
    bool connectLines = true, rootConnectLines = true;
    int indentation = 0;
    // The column named so in the template, or -1.
    int column(const WString& name) const {
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i] == name) return int(i);
        return -1;
    }
    const std::vector<int>& childrenOf(int parent) const { return parent ? items.at(parent).children : top; }
    // The items shown, top to bottom (at most `most`): the top items and the
    // children of expanded items, each before its children.
    std::vector<int> shownItems(size_t most = SIZE_MAX) const;
};

// A slider bar: its thumb is a button, its only child.
struct SliderBar : Element {
    HELE thumb{};
};

// A combo box: an edit with a list of items in its adapter. Its list drops
// down in a window of its own, made the first time it drops down (as wide as
// the combo box, as high as its items, up to the drop-down height) and kept
// at the size it then has for later drop-downs; the list in it shows the
// combo box's items.
struct ComboBox : Element {
    // An item: its image (column 0) and its texts by column.
    struct Item {
        HIMAGE image{};
        std::map<int, WString> texts;
    };
    std::vector<Item> items;
    WString itemTemplate;
    bool adapter = false;
    bool editable = true;
    int dropHeight = 100;
    HWINDOW dropDown{};
    HELE dropList{};
    bool dropped = false;
    // The items' texts in one column, in order (empty where an item has none).
    std::vector<WString> column(int index) const {
        std::vector<WString> texts;
        for (const Item& item : items) {
            auto found = item.texts.find(index);
            texts.push_back(found == item.texts.end() ? WString() : found->second);
        }
        return texts;
    }
};

// A scroll bar: vertical, or horizontal when it flows horizontally. Its up
// (left) button, down (right) button and slider are buttons of its own, its
// children in that order; the slider stands on the track between the two
// buttons where the position puts it. The position runs from 0 to the range.
struct ScrollBar : Element {
    int range = 100;
    int position = 0;
    int sliderLength = 20;
    int sliderPadding = 2;  // across the track, on either side of the slider
    HELE up{}, down{}, slider{};
};

// A tab bar: child 0 is its label area, the labels (radio buttons) follow in
// order; a label's close button, when the bar has them, is the label's child.
struct TabBar : Element {
    bool tile = false;  // labels share the bar's width evenly
    int labelSpacing = -1;
    RECT labelPadding{};
    bool closeEnabled = false;
    std::vector<HELE> labels() const { return {children.begin() + (children.empty() ? 0 : 1), children.end()}; }
};

// A pop-up menu: its items in the order added. Parent 0 is the menu itself;
// otherwise the number of the item whose sub-menu holds the item.
struct Menu : Object {
    struct Item {
        int id;
        WString text;
        int parent;
        HIMAGE icon;
        int flags;  // XC_MENU_ITEM_FLAG_*
        std::vector<Drawn> drawn;  // what the owner drew for it when its pop-up was last drawn
    };
    // An open pop-up window of the menu: the menu's own, or the sub-menu of
    // item `parentItem`; what the owner drew as its background.
    struct Popup {
        HWINDOW window;
        int parentItem;  // -1: the menu's own
        std::vector<Drawn> background;
    };
    std::vector<Item> items;
    std::vector<Popup> popups;  // the menu's own first, then an open sub-menu's
    int pointed = 0;            // the item under the pointer; 0: none
    HELE owner{};               // hears the menu's events: its menu bar, or the element it popped up for
    HWND ownerWindow{};         // owns its pop-up windows
    bool apart = false;         // made by XMenu_Create: it pops up alone and is gone once closed
    int itemHeight = 0;
    static constexpr int width = 240, leftWidth = 28;  // the pop-up's width, its icon column's
    bool drawBackground = false, drawItem = false;
};

// A menu bar: its children are its buttons (type XC_MENUBAR_BUTTON), each
// with the menu it drops down.
struct MenuBar : Element {
    int buttonHeight = 0;
    HELE openButton{};     // the button whose menu is open; 0 while none is
    HELE pointedButton{};  // the button under the pointer; 0 while none is
};

struct MenuBarButton : Button {
    HMENUX menu{};
};

// A pane's states, as XPane_GetState tells them.
enum PaneState { PANE_STATE_NONE = 0, PANE_STATE_DOCKED = 1, PANE_STATE_LOCKED = 2, PANE_STATE_FLOATING = 3 };

// A pane: docked in a group of its frame; floating in a window of its own;
// or locked: out of its group, folded away at its frame's side until the
// user points it out, when it slides out in a window of its own (its
// floating window then) until that closes. Its caption buttons are its
// first children: close, lock (pressing it locks a docked pane and docks a
// locked one, after the click's handlers, unless one handled it) and menu.
struct Pane : Element {
    HWINDOW frame{};
    int dock = -1;  // alignment it is docked with; -1 while not docked
    bool shown = true;
    bool locked = false;
    bool showing = false;  // what event 37 told last
    HELE view{};
    HWINDOW floatingWindow{};
    std::vector<HELE> captionButtons;  // at the right of its caption bar
};

struct WindowObject : Object {
    HWND hwnd{};
    std::vector<HELE> children;
    SIZE minimumSize{};
    int transparentType = 0;
    BYTE transparentAlpha = 255;
    RECT layoutSize{};
    HELE bound[4]{};  // top, bottom, left, right
    struct Shadow {
        int size, depth, angle;
        BOOL rightAngle;
        COLORREF colour;
    } shadow{};
    int redraws = 0;
    int layoutAdjustments = 0;
    int shown = -1;  // last XWnd_ShowWindow command
    HXCGUI background{};
    // Frame windows.
    HELE view{};
    COLORREF splitBarColour = 0;
    BYTE splitBarAlpha = 0;
    // A floating pane's own window.
    HELE floatingPane{};
};

// Panes docked together: the panes in order, the one in front, and the two
// elements the frame shows for the group: a strip of tab buttons and a tab
// bar of check labels (its child 0 is the label area).
struct PaneGroup {
    HWINDOW frame{};
    int dock = 0;
    std::vector<HELE> panes;
    HELE front{};
    HELE tabStrip{};
    HELE tabBar{};
};

// One XC_LoadResource or XC_LoadStyle call: the path as given and whether it loaded.
struct LoadRecord {
    WString path;
    bool loaded = false;
};

// The colours a loaded style sheet gives an element kind ("window", "button",
// "edit" ...): for its elements that set none of their own.
struct KindStyle {
    std::optional<COLORREF> background, colour;
};

struct Toolkit {
    bool initialised = false;
    int initCount = 0;
    int exitCount = 0;
    WString initText;
    DWORD uiThread = 0;
    HWND uiWindow{};  // serves XC_CallUiThread
    HFONTX defaultFont{};
    std::vector<LoadRecord> resourceLoads;
    std::vector<LoadRecord> styleLoads;
    std::map<std::string, KindStyle> kindStyles;  // from the style sheets loaded, a later one winning
    std::map<WString, COLORREF> colours;    // resource file colours by name
    std::map<WString, std::string> images;  // resource file images: name to host path
    std::map<WString, HIMAGE> resourceImages;  // the image each resource name gave, made on first use
    std::vector<WString> layoutsLoaded;     // files given to XC_LoadLayout that loaded
    // Every object by its handle, looked up on every call; handles only grow,
    // so creation order is handle order (`objectsInCreationOrder`).
    std::unordered_map<UINT_PTR, std::unique_ptr<Object>> objects;
    std::vector<PaneGroup> paneGroups;
    HELE focusedPane{};  // the pane the user last clicked: its caption is the active one
    HMENUX poppedMenu{};  // the menu made apart that is popped up; 0 while none is
    UINT_PTR nextHandle = 0x00200010;
};

TOOLKIT_API Toolkit& toolkit();
// A fresh record for a new IDE: what earlier runs of the toolkit in this
// process did is forgotten. Only while the toolkit is not running.
TOOLKIT_API void forgetToolkitRecords();
// The live object behind a handle, or nullptr.
TOOLKIT_API Object* objectOf(HXCGUI handle);
// The live objects, oldest first.
TOOLKIT_API std::vector<Object*> objectsInCreationOrder();

template <class T>
T* objectAs(HXCGUI handle, Category category) {
    Object* object = objectOf(handle);
    return object && object->category == category ? static_cast<T*>(object) : nullptr;
}

inline Element* elementOf(HXCGUI handle) { return objectAs<Element>(handle, Category::Element); }
inline WindowObject* windowOf(HXCGUI handle) { return objectAs<WindowObject>(handle, Category::Window); }

template <class T>
T* elementAs(HXCGUI handle, int type) {
    Object* object = objectOf(handle);
    return object && object->type == type ? static_cast<T*>(object) : nullptr;
}

// The group a pane is docked in, or nullptr.
TOOLKIT_API PaneGroup* groupOf(HELE pane);

// Raises an event on an object as the toolkit does: its handlers in the order
// of registration, each given the arguments and the "handled" flag, until one
// sets the flag. Returns whether one did; `result` gets the last result.
template <class... Arguments>
bool raiseEvent(HXCGUI handle, int event, int* result, Arguments... arguments) {
    Object* object = objectOf(handle);
    if (!object) return false;
    auto found = object->events.find(event);
    if (found == object->events.end()) return false;
    std::vector<Handler> handlers = found->second;  // a handler may register more
    BOOL handled = FALSE;
    for (const Handler& h : handlers) {
        int r;
        if (h.withHandle)
            r = reinterpret_cast<int(CALLBACK*)(HXCGUI, Arguments..., BOOL*)>(h.function)(handle, arguments..., &handled);
        else
            r = reinterpret_cast<int(CALLBACK*)(Arguments..., BOOL*)>(h.function)(arguments..., &handled);
        if (result) *result = r;
        if (handled || !objectOf(handle)) break;
    }
    return handled;
}

// What a user does, for the simulated IDE's scenarios and for tests.
TOOLKIT_API void userClick(HELE button);
TOOLKIT_API void userHover(HELE element, bool enter);
// Brings the pane to the front of its group, as a click on its tab does, and
// gives it the focus; a locked pane's tab at the frame's side slides it out.
TOOLKIT_API void userSelectPaneTab(HELE pane);
// Clicks into a pane: it gets the focus (event 31; the pane that had it gets 32).
TOOLKIT_API void userFocusPane(HELE pane);
// Opens a combo box's list (event 72 with its window and list, then it
// shows); false when it is open already.
TOOLKIT_API bool userOpenComboList(HELE combo);
// Closes it without a choice; false when it is not open.
TOOLKIT_API bool userCloseComboList(HELE combo);
// Picks item `index` of a combo box: its list drops down unless it is open,
// the selection (71) unless a handler takes it, then the list closes. False
// when there is no such item (the list closes) or a handler took it.
TOOLKIT_API bool userPickComboItem(HELE combo, int index);
// The user replaces the text of an edit or of an editable combo box (typing
// it): event 180. False when the element is none of these or takes no typing.
TOOLKIT_API bool userTypeText(HELE edit, const WString& text);
TOOLKIT_API HWINDOW userFloatPane(HELE pane);
// Closes a window with its close box (event 16 unless handled).
TOOLKIT_API void userCloseWindow(HWINDOW window);
// Drags an element's borders: it keeps that size in its layout from now on.
TOOLKIT_API void userResizeElement(HELE element, int width, int height);
// Presses the close button of a tab bar's label: event 222, then the label goes.
TOOLKIT_API void userCloseTabLabel(HELE tabBar, int index);
// Clicks item `item` of a tree: it becomes the selection, and when it was
// not selected before, event 126. False when the tree has no such item.
TOOLKIT_API bool userSelectTreeItem(HELE tree, int item);
// Double-clicks item `item` of a tree: it becomes the selection, then event
// 14. False when the tree has no such item.
TOOLKIT_API bool userDoubleClickTreeItem(HELE tree, int item);
// Clicks the expand button of a tree item: it expands or collapses, then
// event 127 (item, expanded). False when the tree has no such item.
TOOLKIT_API bool userToggleTreeItem(HELE tree, int item);
// Clicks row `row` of a list: it becomes the selection. False when there is no such row.
TOOLKIT_API bool userSelectListRow(HELE list, int row);
// Clicks item `item` of a list box: it becomes the selection, then event 86.
// False when there is no such item.
TOOLKIT_API bool userSelectListBoxItem(HELE listBox, int item);
// Clicks the header of group `group` of a list view: it expands or
// collapses, then event 147 (group, expanded). False when there is no such group.
TOOLKIT_API bool userToggleListViewGroup(HELE listView, int group);
// Clicks item `item` of group `group` of a list view: it becomes the
// selection, then event 146 (group, item). False when there is no such item.
TOOLKIT_API bool userSelectListViewItem(HELE listView, int group, int item);
// Presses the left button on an element (event 10) and lets it go (event 11).
TOOLKIT_API void userPress(HELE element);
TOOLKIT_API void userRelease(HELE element);
// Drags a scroll bar's slider through these positions: the button goes down
// on the slider, the bar moves to each position in turn (event 56 for each
// move), and the button comes up.
TOOLKIT_API void userDragSlider(HELE scrollBar, const std::vector<int>& positions);
// Presses the left button on a scroll bar's track at a position: the bar
// moves there while the button is down.
TOOLKIT_API void userPressTrack(HELE scrollBar, int position);

// Drops down the menu of button `index` of a menu bar (event 57). False when
// there is no such button.
TOOLKIT_API bool userOpenMenu(HELE bar, int index);
// Selects the item numbered `item` of the open menu (event 59), then the
// menus close (event 62). False when no menu is open or it has no such item
// that can be selected (separators, sub-menu owners and unavailable items
// cannot). `bar` is a menu bar, or the element a menu made apart popped up for.
TOOLKIT_API bool userSelectMenuItem(HELE bar, int item);
// Closes the open menu without a selection (event 62); a menu made apart is
// then destroyed.
TOOLKIT_API void userCloseMenus(HELE bar);
// Moves the pointer onto button `index` of a menu bar (-1: off the bar): the
// button it leaves gets event 8, the one it enters event 6.
TOOLKIT_API void userPointAtMenuButton(HELE bar, int index);
// Moves the pointer onto item `item` of the open menu: the open pop-ups are
// drawn again with it highlighted, and a sub-menu opens when the item owns
// one (or closes when the pointer leaves it for the menu's own items).
// False when no menu is open or the item is missing or a separator.
TOOLKIT_API bool userPointAtMenuItem(HELE bar, int item);
// The menu of a menu bar's open button, or the menu made apart popped up for
// the element; nullptr when none is open.
TOOLKIT_API Menu* openMenuOf(HELE bar);
// The menu made apart that is popped up, or nullptr.
TOOLKIT_API Menu* poppedMenu();
// Clicks the right button on a tree item: it becomes the selection and the
// pointer rests on it; then event 13 (flags, the point in the tree). False
// when the tree has no such item or the item is not shown.
TOOLKIT_API bool userRightClickTreeItem(HELE tree, int item);

// Lookups for the snapshot and tests.
TOOLKIT_API HELE elementNamed(const WString& name);
// The toolkit window whose native window this is, or nullptr.
TOOLKIT_API WindowObject* windowOfNative(HWND hwnd);
TOOLKIT_API std::vector<HELE> panesOf(HWINDOW frame);
// Whether the element is drawn in its window: it and every element above it
// are shown, a pane only while it is shown in front of its group or floats.
TOOLKIT_API bool shownInWindow(HXCGUI element);

}  // namespace trvsim::xc
