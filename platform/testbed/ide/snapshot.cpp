#include "snapshot.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "second_ide.h"
#include "testbed_control.h"
#include "sim_ide.h"
#include "toolkit/background_info.h"
#include "toolkit/toolkit_state.h"
#include "web_engine/web_engine_state.h"

namespace trvsim {

Snapshot& Snapshot::object(const std::string& name) {
    items.push_back(Snapshot{name, Kind::Object, {}, false, {}});
    return items.back();
}

Snapshot& Snapshot::list(const std::string& name) {
    items.push_back(Snapshot{name, Kind::List, {}, false, {}});
    return items.back();
}

void Snapshot::add(const std::string& name, const std::string& utf8) { items.push_back(Snapshot{name, Kind::Text, utf8, false, {}}); }

void Snapshot::add(const std::string& name, long long number) {
    items.push_back(Snapshot{name, Kind::Number, std::to_string(number), false, {}});
}

void Snapshot::add(const std::string& name, bool value) {
    items.push_back(Snapshot{name, Kind::Flag, {}, value, {}});
}

const Snapshot* Snapshot::find(const std::string& wanted) const {
    for (auto& item : items)
        if (item.name == wanted) return &item;
    return nullptr;
}

namespace {

std::string hex(DWORD value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", unsigned(value));
    return text;
}

std::string windowText(HWND window) {
    char text[4096];
    GetWindowTextA(window, text, sizeof text);
    return gbkToUtf8(text);
}

void hostPart(Snapshot& root, const SimIde& ide) {
    HWND main = ide.mainWindow();
    Snapshot& host = root.object("host main window");
    host.add("title", windowText(main));
    host.add("style", hex(DWORD(GetWindowLongA(main, GWL_STYLE))));
    host.add("extended style", hex(DWORD(GetWindowLongA(main, GWL_EXSTYLE))));
    COLORREF key;
    BYTE alpha;
    DWORD flags;
    if (GetLayeredWindowAttributes(main, &key, &alpha, &flags)) {
        Snapshot& layered = host.object("layered");
        layered.add("colour key", hex(key));
        layered.add("alpha", (long long)alpha);
        layered.add("flags", (long long)flags);
    }
    HWND parent = GetAncestor(main, GA_PARENT);
    char cls[64] = "";
    if (parent != GetDesktopWindow()) GetClassNameA(parent, cls, sizeof cls);
    host.add("parent", parent == GetDesktopWindow() ? std::string("desktop") : "window of class " + std::string(cls));
    Snapshot& commands = host.list("commands received");
    for (auto& [wParam, lParam] : ide.commands())
        commands.add("", std::to_string(LONG(wParam)) + ", " + std::to_string(LONG(lParam)));
    if (!ide.projectTreeKeys().empty()) {
        Snapshot& keys = host.list("keys pressed in the project tree");
        for (WORD key : ide.projectTreeKeys()) keys.add("", std::to_string(key));
    }

    Snapshot& bars = root.object("dock bars");
    const std::pair<const char*, int> docks[] = {{"top", 0xE81B}, {"left", 0xE81C}, {"bottom", 0xE81E}, {"right", 0xE81D}};
    for (auto& [name, id] : docks)
        bars.add(name, std::string(IsWindowVisible(ide.control({id})) ? "shown" : "hidden"));
}

void toolkitPart(Snapshot& root) {
    auto& tk = xc::toolkit();
    Snapshot& part = root.object("toolkit");
    part.add("initialised", tk.initialised);
    part.add("started", (long long)tk.initCount);
    part.add("ended", (long long)tk.exitCount);
    if (auto* font = dynamic_cast<xc::Font*>(xc::objectOf(tk.defaultFont))) {
        Snapshot& f = part.object("default font");
        f.add("name", gbkToUtf8(utf16ToGbk(font->name)));
        f.add("size", (long long)font->size);
        f.add("style", (long long)font->style);
    }
    for (auto [title, loads] : {std::pair{"resource files", &tk.resourceLoads}, std::pair{"style sheets", &tk.styleLoads}}) {
        Snapshot& list = part.list(title);
        for (auto& load : *loads) {
            Snapshot& entry = list.object("");
            entry.add("path", gbkToUtf8(utf16ToGbk(load.path)));
            entry.add("loaded", load.loaded);
        }
    }
}

std::string utf8(const WString& text) { return gbkToUtf8(utf16ToGbk(text)); }

// The top-level toolkit window of class "Tarvolin": the plug-in's frame.
xc::WindowObject* shellFrame() { return xc::windowOfNative(pluginFrameWindow()); }

std::string borderLook(xc::Element* area) {
    if (!area || area->bkInfo.empty()) return "none";
    return area->bkInfo.find(ascii("@ID_COLOR_WinBugBd")) != WString::npos ? "debugging" : "normal";
}

// A combo box's text and items: "TEXT" [FIRST, SECOND].
std::string comboContent(const std::string& text, const std::vector<std::string>& items) {
    std::string joined;
    for (auto& item : items) joined += (joined.empty() ? "" : ", ") + item;
    return "\"" + text + "\" [" + joined + "]";
}

// An item of a toolkit combo box: its image's file, then its texts by column, " | " between them.
std::string comboItem(const xc::ComboBox::Item& item) {
    std::string text;
    if (auto* image = dynamic_cast<xc::Image*>(xc::objectOf(item.image)))
        text = "(" + image->file.substr(image->file.find_last_of("/\\") + 1) + ")";
    for (auto& [column, cell] : item.texts) text += (text.empty() ? "" : " | ") + utf8(cell);
    return text;
}

std::string comboContent(const xc::ComboBox& combo) {
    std::vector<std::string> items;
    for (auto& item : combo.items) items.push_back(comboItem(item));
    return comboContent(utf8(combo.text), items);
}

void toolBarPart(Snapshot& bars, const char* name) {
    auto* bar = xc::elementOf(xc::elementNamed(gbkToUtf16(name)));
    if (!bar) return;
    Snapshot& list = bars.list(name);
    for (HELE child : bar->children) {
        xc::Element* e = xc::elementOf(child);
        if (e->type == XC_BUTTON) {
            auto* button = static_cast<xc::Button*>(e);
            auto* image = dynamic_cast<xc::Image*>(xc::objectOf(button->icon));
            std::string check = button->buttonType != XC_BUTTON_TYPE_CHECK ? ""
                                : button->checked                         ? ", checked"
                                                                          : ", not checked";
            list.add("", "button " + utf8(e->tooltip) + check + (image ? "" : " (no icon)"));
        } else if (e->type == XC_COMBOBOX) {
            list.add("", "combo box " + comboContent(*static_cast<xc::ComboBox*>(e)) + " tooltip " + utf8(e->tooltip));
        } else {
            list.add("", std::string(e->mouseThrough ? "separator" : "element"));
        }
    }
}

// The list "pane groups" of the frame: each group's dock side, then what
// `details` adds.
template <class Details>
void paneGroupsPart(Snapshot& part, const xc::WindowObject& frame, Details details) {
    Snapshot& groups = part.list("pane groups");
    const char* docks[] = {"left", "top", "right", "bottom"};
    for (const xc::PaneGroup& group : xc::toolkit().paneGroups) {
        if (group.frame != frame.handle) continue;
        Snapshot& entry = groups.object("");
        entry.add("dock", std::string(docks[group.dock]));
        details(entry, group);
    }
}

void framePart(Snapshot& root) {
    xc::WindowObject* frame = shellFrame();
    if (!frame) return;
    Snapshot& part = root.object("frame");
    part.add("title", windowText(frame->hwnd));
    RECT rect;
    GetWindowRect(frame->hwnd, &rect);
    part.add("size", std::to_string(rect.right - rect.left) + " x " + std::to_string(rect.bottom - rect.top));
    Snapshot& borders = part.object("borders");
    const char* positions[] = {"top", "bottom", "left", "right"};
    for (int i = 0; i < 4; ++i) borders.add(positions[i], borderLook(xc::elementOf(frame->bound[i])));
    borders.add("shadow", hex(frame->shadow.colour));
    if (auto* button = xc::elementOf(xc::elementNamed(ascii("proJectNameBtn")))) {
        Snapshot& project = part.object("project name button");
        project.add("text", utf8(button->text));
        project.add("tooltip", utf8(button->tooltip));
    }
    paneGroupsPart(part, *frame, [](Snapshot& entry, const xc::PaneGroup& group) {
        Snapshot& panes = entry.list("panes");
        for (HELE pane : group.panes) {
            auto* p = static_cast<xc::Pane*>(xc::elementOf(pane));
            panes.add("", utf8(p->text) + (pane == group.front ? " (front)" : "") + (p->shown ? "" : " (hidden)"));
        }
    });
    Snapshot& floating = part.list("floating panes");
    Snapshot& locked = part.list("locked panes");
    for (HELE pane : xc::panesOf(frame->handle)) {
        auto* p = static_cast<xc::Pane*>(xc::elementOf(pane));
        if (p->locked)
            locked.add("", utf8(p->text) + (p->floatingWindow ? " (slid out)" : ""));
        else if (p->floatingWindow)
            floating.add("", utf8(p->text));
    }
    auto* focused = xc::elementAs<xc::Pane>(xc::toolkit().focusedPane, XC_PANE);
    part.add("focused pane", focused ? utf8(focused->text) : std::string("none"));
    Snapshot& bars = part.object("tool bars");
    for (const char* name : {"winToolBar0", "winToolBar1", "outDbugToolBar", "variableToolBar", "ProJectToolBar"})
        toolBarPart(bars, name);
}

// A rectangle as "left,top - right,bottom (width x height)".
std::string placeText(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " - " + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + " (" + std::to_string(r.right - r.left) + " x " +
           std::to_string(r.bottom - r.top) + ")";
}

// Where an element lies in its window's client area, or that it is not drawn.
std::string elementPlace(HELE element) {
    if (!xc::elementOf(element)) return "none";
    RECT r{};
    XEle_GetWndClientRect(element, &r);
    return xc::shownInWindow(element) ? placeText(r) : "hidden";
}

// Where the frame's main areas and the host main window lie, in the frame's
// client coordinates.
void frameLayoutPart(Snapshot& root, const SimIde& ide) {
    xc::WindowObject* frame = shellFrame();
    if (!frame) return;
    Snapshot& part = root.object("frame layout");
    const char* areas[] = {"top area", "bottom area", "left area", "right area"};
    for (int i = 0; i < 4; ++i) part.add(areas[i], elementPlace(frame->bound[i]));
    const std::pair<const char*, const char*> named[] = {
        {"menu bar", "winMainTopMenu"}, {"tool bar 0", "winToolBar0"}, {"tool bar 1", "winToolBar1"}};
    for (auto [title, name] : named) part.add(title, elementPlace(xc::elementNamed(ascii(name))));
    part.add("central view", elementPlace(frame->view));
    part.add("code page tab bar", elementPlace(xc::elementNamed(ascii("codePageTab"))));
    part.add("code view", elementPlace(xc::elementNamed(ascii("eCodeView"))));
    RECT host{}, origin{};
    GetWindowRect(ide.mainWindow(), &host);
    GetWindowRect(frame->hwnd, &origin);
    host = {host.left - origin.left, host.top - origin.top, host.right - origin.left, host.bottom - origin.top};
    part.add("host window", GetAncestor(ide.mainWindow(), GA_PARENT) == frame->hwnd ? placeText(host)
                                                                                           : std::string("elsewhere"));
    paneGroupsPart(part, *frame, [](Snapshot& entry, const xc::PaneGroup& group) {
        RECT place{};
        XEle_GetWndClientRect(group.front, &place);
        if (xc::elementOf(group.tabBar)) {
            RECT tabs{};
            XEle_GetWndClientRect(group.tabBar, &tabs);
            place.bottom = tabs.bottom;
        }
        bool shown = xc::shownInWindow(group.front);
        entry.add("place", shown ? placeText(place) : std::string("hidden"));
        entry.add("front pane", utf8(xc::elementOf(group.front)->text) + ": " + elementPlace(group.front));
        if (group.tabBar) entry.add("tab bar", elementPlace(group.tabBar));
    });
}

// The looks the frame's border areas and its docked front panes have now.
void frameLooksPart(Snapshot& root) {
    xc::WindowObject* frame = shellFrame();
    if (!frame) return;
    Snapshot& part = root.object("frame looks");
    const char* areas[] = {"top area", "bottom area", "left area", "right area"};
    for (int i = 0; i < 4; ++i) part.add(areas[i], xc::describeLook(frame->bound[i]));
    Snapshot& panes = part.list("front panes");
    for (auto& group : xc::toolkit().paneGroups)
        if (group.frame == frame->handle && xc::shownInWindow(group.front))
            panes.add("", utf8(xc::elementOf(group.front)->text) + ": " + xc::describeLook(group.front));
}

// Which of the menu bar buttons' four looks a button has.
std::string menuButtonLook(const WString& look) {
    if (look.empty()) return "no look";
    if (look.find(ascii("98:16(0)32(1)64(2,3,4,5)")) != WString::npos) return "normal look";
    if (look.find(ascii("98:16(0,1,2,3)")) != WString::npos) return "open look";
    if (look.find(ascii("22(-12566978)23(255);98:16(0)32(0)64(0)")) != WString::npos) return "entered look";
    if (look.find(ascii("22(-13619923)23(255);98:16(0)32(0)64(0)")) != WString::npos) return "left look";
    return "other look";
}

std::string points(const std::vector<POINT>& corners) {
    std::string text;
    for (const POINT& p : corners) text += (text.empty() ? "" : " ") + std::to_string(p.x) + "," + std::to_string(p.y);
    return text;
}

// What the owner drew for a menu entry, each thing with its colour.
std::string drawnThings(const std::vector<xc::Drawn>& drawn) {
    std::string text;
    for (const xc::Drawn& d : drawn) {
        std::string thing;
        switch (d.kind) {
            case xc::Drawn::Kind::Fill: thing = "fill " + points(d.points); break;
            case xc::Drawn::Kind::Line: thing = "line " + points(d.points); break;
            case xc::Drawn::Kind::Polygon: thing = "polygon " + points(d.points); break;
            case xc::Drawn::Kind::Image: thing = "image at " + points(d.points); break;
            case xc::Drawn::Kind::Text:
                thing = "text \"" + utf8(d.text) + "\" " + (d.align & XC_TEXT_ALIGN_RIGHT ? "right" : "left") +
                        (d.align & XC_TEXT_ALIGN_VCENTER ? " centred" : "") + " in " + points(d.points);
                break;
        }
        text += (text.empty() ? "" : "; ") + thing + (d.kind == xc::Drawn::Kind::Image ? "" : " " + hex(d.colour));
    }
    return text;
}

// One entry of a menu: number, label, shortcut (after the label's padding),
// icon file, flags and the entry whose sub-menu holds it.
std::string menuEntry(const xc::Menu::Item& item) {
    if (item.flags & XC_MENU_ITEM_FLAG_SEPARATOR) return "separator" + std::string(item.parent ? " under " + std::to_string(item.parent) : "");
    WString label = item.text, shortcut;
    size_t padding = label.find(ascii("  "));
    if (padding != WString::npos) {
        size_t start = label.find_first_not_of(WCHAR(' '), padding);
        if (start != WString::npos) shortcut = label.substr(start);
        label.erase(padding);
    }
    std::string icon = "no icon";
    if (auto* image = dynamic_cast<xc::Image*>(xc::objectOf(item.icon)))
        icon = "icon " + image->file.substr(image->file.find_last_of("/\\") + 1);
    return std::to_string(item.id) + " | " + utf8(label) + " | " + (shortcut.empty() ? "no shortcut" : utf8(shortcut)) +
           " | " + icon + " | flags " + std::to_string(item.flags) +
           (item.parent ? " | under " + std::to_string(item.parent) : "");
}

// An open pop-up window of a menu: whose it is, its size, whether its class
// casts a shadow, the layout it shows (with its slider's thumb), and what the
// owner drew as its background.
std::string menuPopup(const xc::Menu::Popup& popup) {
    HWND hwnd = XWnd_GetHWND(popup.window);
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    std::string text = (popup.parentItem < 0 ? "the menu's own" : "sub-menu of " + std::to_string(popup.parentItem)) +
                       ", " + std::to_string(rect.right - rect.left) + " x " + std::to_string(rect.bottom - rect.top) +
                       (GetClassLongA(hwnd, GCL_STYLE) & 0x20000 ? ", drop shadow" : ", no shadow");
    if (auto* window = xc::windowOf(popup.window); window && !window->children.empty()) {
        text += ", layout " + utf8(xc::elementOf(window->children.front())->name);
        if (xc::Element* thumb = xc::elementOf(XSliderBar_GetButton(xc::elementNamed(ascii("trSlider")))))
            text += ", slider thumb " + std::to_string(thumb->rect.right - thumb->rect.left) + " x " +
                    std::to_string(thumb->rect.bottom - thumb->rect.top);
    }
    return text + (popup.background.empty() ? "" : " | drew: " + drawnThings(popup.background));
}

void openMenuPart(Snapshot& part, const xc::Menu& open) {
    Snapshot& popups = part.list("open pop-ups");
    for (const xc::Menu::Popup& popup : open.popups) popups.add("", menuPopup(popup));
    Snapshot& entries = part.list("open menu");
    for (const xc::Menu::Item& item : open.items)
        entries.add("", menuEntry(item) + (item.drawn.empty() ? "" : " | drawn: " + drawnThings(item.drawn)));
}

// The frame's menu bar: its buttons, the open menu's pop-ups and entries.
void menuBarPart(Snapshot& root) {
    auto* bar = xc::elementAs<xc::MenuBar>(xc::elementNamed(ascii("winMainTopMenu")), XC_MENUBAR);
    if (!bar) return;
    Snapshot& part = root.object("menu bar");
    Snapshot& buttons = part.list("buttons");
    for (HELE child : bar->children) {
        xc::Element* button = xc::elementOf(child);
        buttons.add("", utf8(button->text) + ", " + std::to_string(button->rect.right - button->rect.left) + " wide, " +
                            menuButtonLook(button->bkInfo) + (child == bar->openButton ? ", open" : ""));
    }
    if (xc::Menu* open = xc::openMenuOf(bar->handle)) openMenuPart(part, *open);
}

// The menu made apart that is popped up (a context menu): the element it is
// for, its pop-ups and entries.
void contextMenuPart(Snapshot& root) {
    xc::Menu* open = xc::poppedMenu();
    if (!open) return;
    Snapshot& part = root.object("context menu");
    xc::Element* owner = xc::elementOf(open->owner);
    part.add("for", owner && !owner->name.empty() ? utf8(owner->name) : std::string("an element without a name"));
    openMenuPart(part, *open);
}

std::string closeButtonLook(const xc::Element* close) {
    if (!close) return "none";
    std::string look = close->bkInfo.find(ascii("tabBarActClose")) != WString::npos  ? "current look"
                       : close->bkInfo.find(ascii("tabBarNcClose")) != WString::npos ? "other look"
                                                                                       : "no look";
    return std::string(close->visible ? "shown" : "hidden") + ", " + look + (close->enabled ? "" : ", disabled");
}

// The host's pages and the tab bar's labels for them.
void codePagesPart(Snapshot& root, const SimIde& ide) {
    Snapshot& pages = root.list("host pages");
    HWND active = ide.activePage();
    for (HWND page : ide.pages()) pages.add("", windowText(page) + (page == active ? " (active)" : ""));
    Snapshot& editors = root.list("code editors");
    for (HWND page : ide.pages()) {
        const SimIde::CodeEditor* editor = ide.codeEditorOf(page);
        if (!editor) continue;
        Snapshot& entry = editors.object("");
        entry.add("page", windowText(page));
        entry.add("first line", (long long)editor->lines.first);
        entry.add("first column", (long long)editor->columns.first);
        Snapshot& messages = entry.list("scroll messages");
        for (const std::string& message : editor->scrollMessages) messages.add("", message);
    }
    auto* tab = dynamic_cast<xc::TabBar*>(xc::elementOf(xc::elementNamed(ascii("codePageTab"))));
    if (!tab) return;
    Snapshot& labels = root.list("code page tabs");
    for (HELE handle : tab->labels()) {
        auto* label = static_cast<xc::Button*>(xc::elementOf(handle));
        Snapshot& entry = labels.object("");
        entry.add("text", utf8(label->text));
        entry.add("selected", label->checked);
        entry.add("text colour", hex(label->textColour));
        entry.add("close button", closeButtonLook(label->children.empty() ? nullptr : xc::elementOf(label->children[0])));
        if (!label->tooltip.empty()) entry.add("tooltip", utf8(label->tooltip));
    }
}

// The lines of a text, without their "\r\n" (or "\n").
void addLines(Snapshot& list, const std::string& text) {
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        size_t length = end - start;
        if (length > 0 && text[end - 1] == '\r') --length;
        list.add("", text.substr(start, length));
    }
    if (start < text.size()) list.add("", text.substr(start));
}

// A row's cells, " | " between them.
std::string joinedCells(const std::vector<std::string>& cells) {
    std::string joined;
    for (size_t i = 0; i < cells.size(); ++i) joined += (i ? " | " : "") + cells[i];
    return joined;
}

template <class T>
T* named(const char* name) {
    return dynamic_cast<T*>(xc::elementOf(xc::elementNamed(ascii(name))));
}

// What the output, help-tip, search and watch panes show.
void panesPart(Snapshot& root) {
    if (auto* tip = named<xc::Edit>("outTipHelpEdit")) addLines(root.list("help tip"), utf8(tip->text));
    if (auto* output = named<xc::Edit>("outDbugTipEdit")) {
        Snapshot& part = root.object("output");
        part.add("wrapping", output->autoWrap);
        addLines(part.list("text"), utf8(output->text));
    }
    const std::pair<const char*, const char*> searchLists[] = {{"searchResult1ListBox", "search results 1"},
                                                                   {"searchResult2ListBox", "search results 2"}};
    for (auto [name, title] : searchLists)
        if (auto* box = named<xc::ListBox>(name)) {
            Snapshot& items = root.list(title);
            for (auto& item : box->items) items.add("", utf8(item.text(0)));
        }
    if (auto* listing = named<xc::List>("disassemblyList"); listing && !listing->rows.empty()) {
        Snapshot& rows = root.list("disassembly");
        for (auto& row : listing->rows) {
            std::vector<std::string> cells;
            for (auto& cell : row) cells.push_back(utf8(cell));
            rows.add("", joinedCells(cells));
        }
    }
    auto* watch = named<xc::List>("variableList");
    if (!watch) return;
    Snapshot& part = root.object("watch list");
    Snapshot& columns = part.list("columns");
    for (auto& column : watch->columns) columns.add("", utf8(column.text) + " (" + std::to_string(column.width) + ")");
    Snapshot& rows = part.list("rows");
    for (size_t row = 0; row < watch->rows.size(); ++row) {
        std::vector<std::string> cells;
        for (auto& cell : watch->rows[row]) cells.push_back(utf8(cell));
        rows.add("", joinedCells(cells) + (int(row) == watch->selected ? " (selected)" : ""));
    }
}

// The toolkit window a native window is: the frame, the window of a pane
// (floating, or the one a locked pane slid out in), a combo box's drop-down;
// empty for another window.
std::string toolkitWindowName(HWND hwnd) {
    xc::WindowObject* window = xc::windowOfNative(hwnd);
    if (!window) return {};
    if (window == shellFrame()) return "the frame";
    if (auto* pane = xc::elementAs<xc::Pane>(window->floatingPane, XC_PANE))
        return std::string("the window of ") + (pane->locked ? "the locked pane " : "the floating pane ") + utf8(pane->text);
    return "a toolkit window";
}

// Where a window lies in its parent's client area, its parent, and whether it is shown.
std::string windowPlace(HWND window) {
    if (!IsWindow(window)) return "gone";
    HWND parent = GetAncestor(window, GA_PARENT);
    RECT r{};
    GetWindowRect(window, &r);
    POINT origin{0, 0};
    std::string in = "the desktop";
    if (parent != GetDesktopWindow()) {
        ClientToScreen(parent, &origin);
        in = toolkitWindowName(parent);
        if (in.empty()) in = "\"" + windowText(parent) + "\"";
    }
    RECT place{r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y};
    return "in " + in + " at " + placeText(place) + ", " +
           (GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE ? "shown" : "hidden");
}

// The selectors the plug-in mirrors and the project tree's find box (each
// one's text and items, and an open drop-down), the host's own combo boxes and trees that hold items,
// and where the host's property list and its window lie.
void selectorsPart(Snapshot& root, const SimIde& ide) {
    Snapshot& mirrors = root.list("selector mirrors");
    for (const char* name :
         {"navMainComboBox", "navVoidComboBox", "CtrlComboBox", "CtrlEventComboBox", "ProjectFindComboBox"}) {
        auto* combo = named<xc::ComboBox>(name);
        if (!combo) continue;
        std::string list;
        if (combo->dropped) {
            RECT r{};
            GetWindowRect(XWnd_GetHWND(combo->dropDown), &r);
            list = ", list open: " + std::to_string(r.right - r.left) + " x " + std::to_string(r.bottom - r.top) +
                   " (its list " + std::to_string(XEle_GetWidth(combo->dropList)) + " x " +
                   std::to_string(XEle_GetHeight(combo->dropList)) + ")";
        }
        std::string look = combo->bkInfo.empty() ? "" : ", text " + hex(combo->textColour) + ", look " + xc::describeLook(combo->handle);
        mirrors.add(name, comboContent(*combo) + list + look);
    }
    HWND list = ide.propertyList();
    Snapshot& property = root.object("host property list");
    property.add("list", "\"" + windowText(list) + "\" " + windowPlace(list));
    HWND holder = IsWindow(list) ? GetAncestor(list, GA_PARENT) : nullptr;
    if (holder && holder != ide.control({0xE81C, 129, 0, 1000}))  // the window that took it from the host
        property.add("its window", "\"" + windowText(holder) + "\" " + windowPlace(holder));
    Snapshot& selectors = root.list("host selectors");
    for (auto& [name, combo] : ide.selectors()) {
        std::vector<std::string> items;
        for (LRESULT i = 0, count = SendMessageA(combo, CB_GETCOUNT, 0, 0); i < count; ++i) {
            char item[260] = "";
            if (SendMessageA(combo, CB_GETLBTEXTLEN, WPARAM(i), 0) < LRESULT(sizeof item))
                SendMessageA(combo, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(item));
            items.push_back(gbkToUtf8(item));
        }
        LRESULT selected = SendMessageA(combo, CB_GETCURSEL, 0, 0);
        if (!items.empty()) selectors.add(name, comboContent(selected >= 0 ? items[size_t(selected)] : "", items));
    }
    Snapshot& handlers = root.list("host event handlers");
    for (const std::string& handler : ide.eventHandlers()) handlers.add("", gbkToUtf8(handler));
    Snapshot& trees = root.list("host trees");
    for (auto& [name, tree] : ide.trees()) {
        if (!SendMessageA(tree, TVM_GETCOUNT, 0, 0)) continue;
        Snapshot& items = trees.list(name);
        HTREEITEM selected = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
        for (const SimIde::HostTreeItem& item : SimIde::treeItems(tree))
            items.add("", std::string(size_t(item.depth) * 2, ' ') + gbkToUtf8(item.textGbk) + " (image " +
                              std::to_string(item.image) + (item.expanded ? ", expanded" : "") +
                              (item.handle == selected ? ", selected)" : ")"));
    }
}

// One value of a tree view's item: an image by its file's name, a text that
// is the handle of a host tree's item by that item's text (handles differ
// from run to run), any other text as it is.
std::string treeValue(const xc::Tree::Value& value, const std::map<std::string, std::string>& hostItems) {
    if (value.image) {
        auto* image = dynamic_cast<xc::Image*>(xc::objectOf(value.image));
        std::string file = image ? image->file : "?";
        return "icon " + file.substr(file.find_last_of("\\/") + 1);
    }
    std::string text = utf8(value.text);
    auto host = hostItems.find(text);
    return host == hostItems.end() ? text : "host item " + host->second;
}

void treeViewItems(Snapshot& list, const xc::Tree& tree, const std::vector<int>& items, int depth,
                   const std::map<std::string, std::string>& hostItems) {
    for (int id : items) {
        const xc::Tree::Item& item = tree.items.at(id);
        std::vector<std::string> values;
        for (const xc::Tree::Value& value : item.values) values.push_back(treeValue(value, hostItems));
        list.add("", std::string(size_t(depth) * 2, ' ') + joinedCells(values) + (item.expanded ? " (expanded)" : "") +
                         (tree.selected == id ? " (selected)" : ""));
        treeViewItems(list, tree, item.children, depth + 1, hostItems);
    }
}

// The plug-in's trees: each item with its values, one per template column.
void treeViewsPart(Snapshot& root, const SimIde& ide) {
    std::map<std::string, std::string> hostItems;
    for (auto& [name, tree] : ide.trees())
        for (const SimIde::HostTreeItem& item : SimIde::treeItems(tree))
            hostItems[std::to_string(reinterpret_cast<INT_PTR>(item.handle))] = gbkToUtf8(item.textGbk);
    Snapshot& views = root.list("tree views");
    for (const char* name : {"ProjectTree", "eLibsTree"})
        if (auto* tree = named<xc::Tree>(name)) treeViewItems(views.list(name), *tree, tree->top, 0, hostItems);
}

// The image file's name, or "none".
std::string imageName(HIMAGE handle) {
    auto* image = dynamic_cast<xc::Image*>(xc::objectOf(handle));
    return image ? image->file.substr(image->file.find_last_of("\\/") + 1) : "none";
}

// How a drawn list row's template objects look where the plug-in changed
// them: a text colour, a font; and the fills its drawing event made.
std::string rowLook(const xc::ItemView& view, int row) {
    auto shown = view.shown.find(row);
    if (shown == view.shown.end()) return " (not drawn)";
    std::string look;
    for (auto& [id, object] : shown->second.objects) {
        auto* text = xc::elementOf(object);
        if (!text) continue;
        std::string marks;
        if (text->textColour || text->textAlpha != 255)
            marks += "text " + hex(text->textColour) + " alpha " + std::to_string(text->textAlpha);
        if (auto* font = dynamic_cast<xc::Font*>(xc::objectOf(text->font)))
            marks += (marks.empty() ? "" : ", ") + std::string("font ") + utf8(font->name) + " " +
                     std::to_string(font->size) + " style " + std::to_string(font->style);
        if (!marks.empty()) look += " [" + std::to_string(id) + ": " + marks + "]";
    }
    for (const xc::Drawn& drawn : shown->second.drawn)
        if (drawn.kind == xc::Drawn::Kind::Fill) look += " [band " + hex(drawn.colour) + "]";
    return look;
}

// The call stack pane (its frames and the variables with their looks) and
// what the host shows at its debugging stop; nothing while all are empty.
void callStackPart(Snapshot& root, const SimIde& ide) {
    auto* frames = named<xc::ListBox>("stackListBox");
    auto* variables = named<xc::List>("stackList");
    bool empty = (!frames || frames->items.empty()) && (!variables || variables->rows.empty()) && ide.shownFrame() < 0;
    if (empty) return;
    std::map<std::string, std::string> hostItems;
    for (const SimIde::HostTreeItem& item : SimIde::treeItems(ide.control({0xE81E, 130, 0, 1000, 1224})))
        hostItems[std::to_string(reinterpret_cast<INT_PTR>(item.handle))] = gbkToUtf8(item.textGbk);
    Snapshot& part = root.object("call stack");
    if (frames) {
        Snapshot& list = part.list("frames");
        for (size_t i = 0; i < frames->items.size(); ++i) {
            const xc::ListBox::Item& item = frames->items[i];
            auto icon = item.images.find(ascii("icon"));
            std::string handle = utf8(item.text(2));
            auto host = hostItems.find(handle);
            list.add("", imageName(icon == item.images.end() ? item.image : icon->second) + " | " + utf8(item.text(1)) +
                             " | host item " + (host == hostItems.end() ? handle : host->second) +
                             (int(i) == frames->selected ? " (selected)" : "") + rowLook(*frames, int(i)));
        }
    }
    if (variables) {
        Snapshot& rows = part.list("variables");
        for (size_t row = 0; row < variables->rows.size(); ++row) {
            std::vector<std::string> cells;
            for (auto& cell : variables->rows[row]) cells.push_back(utf8(cell));
            rows.add("", joinedCells(cells) + rowLook(*variables, int(row)));
        }
    }
    Snapshot& host = part.object("host");
    host.add("frame shown", (long long)ide.shownFrame());
    std::string clicks;
    for (int frame : ide.frameDoubleClicks()) clicks += (clicks.empty() ? "" : ", ") + std::to_string(frame);
    host.add("frames double-clicked", clicks.empty() ? "none" : clicks);
    host.add("value", "\"" + windowText(ide.control({0xE81E, 130, 0, 1000, 1010})) + "\"");
    host.add("type", "\"" + windowText(ide.control({0xE81E, 130, 0, 1000, 1115})) + "\"");
}

// An icon as a cell: "icon NAME" or "no icon".
std::string iconCell(HIMAGE handle) {
    std::string name = imageName(handle);
    return name == "none" ? "no icon" : "icon " + name;
}

// The library pane's find box, the selected entry's children (icon, text,
// tree item) and its help text.
void libraryPanePart(Snapshot& root) {
    Snapshot& part = root.object("library pane");
    if (auto* find = named<xc::ComboBox>("libsFindComboBox")) part.add("find box", comboContent(*find));
    if (auto* children = named<xc::ListBox>("eLibsListBox")) {
        Snapshot& list = part.list("children");
        for (size_t i = 0; i < children->items.size(); ++i) {
            std::vector<std::string> cells{iconCell(children->items[i].image)};
            for (auto& [column, text] : children->items[i].texts) cells.push_back(utf8(text));
            list.add("", joinedCells(cells) + (int(i) == children->selected ? " (selected)" : ""));
        }
    }
    if (auto* help = named<xc::Edit>("eLibsTtipsEdit")) addLines(part.list("help text"), utf8(help->text));
}

// The component box pane: each group with its texts and its components.
void componentBoxPart(Snapshot& root) {
    auto* view = named<xc::ListView>("ControlListView");
    if (!view) return;
    Snapshot& groups = root.list("component box");
    for (size_t g = 0; g < view->groups.size(); ++g) {
        const xc::ListView::Group& group = view->groups[g];
        std::vector<std::string> texts;
        for (auto& [column, text] : group.texts) texts.push_back(utf8(text));
        Snapshot& items = groups.list(joinedCells(texts) + (group.expanded ? " (expanded)" : ""));
        for (size_t i = 0; i < group.items.size(); ++i) {
            std::vector<std::string> cells{iconCell(group.items[i].image)};
            for (auto& [column, text] : group.items[i].texts) cells.push_back(utf8(text));
            bool selected = view->selectedGroup == int(g) && view->selected == int(i);
            items.add("", joinedCells(cells) + (selected ? " (selected)" : ""));
        }
    }
}

// The host's own watch list, and the compiles the BlackMoon plug-in was asked for.
void hostOutputBarPart(Snapshot& root, const SimIde& ide) {
    Snapshot& rows = root.list("host watch rows");
    for (auto& row : ide.watchRows()) {
        std::vector<std::string> cells;
        for (auto& cell : row) cells.push_back(gbkToUtf8(cell));
        rows.add("", joinedCells(cells));
    }
    Snapshot& compiles = root.list("BlackMoon compiles");
    for (auto& [path, second] : blackMoonCompiles())
        compiles.add("", gbkToUtf8(path) + ", " + std::to_string((long long)second));
}

std::string callResult(BOOL result, DWORD error) {
    return result ? "TRUE" : "FALSE (error " + std::to_string(error) + ")";
}

// The host's debugging run, and the run text the plug-in writes.
void debuggingPart(Snapshot& root, const SimIde& ide) {
    const SimIde::DebugRun& run = ide.debugRun();
    if (!run.commandLine.empty()) {
        Snapshot& part = root.object("debugging run");
        part.add("command line", gbkToUtf8(run.commandLine));
        part.add("start", callResult(run.started, run.startError));
        if (run.started) {
            part.add("process id", (long long)run.process.dwProcessId);
            part.add("name", gbkToUtf8(run.name));
            part.add("program", std::string(run.ended ? "ended" : "running"));
        }
        if (run.waited)
            part.add("last wait", run.waitResult ? "event " + std::to_string(run.event.dwDebugEventCode) +
                                                       " of process " + std::to_string(run.event.dwProcessId)
                                                 : callResult(FALSE, run.waitError));
        if (run.stopped)
            part.add("last stop", "process " + std::to_string(run.stoppedProcessId) + ": " +
                                      callResult(run.stopResult, run.stopError));
        // The engines the disassembly commands write beside the running program.
        std::string folder = run.commandLine.substr(0, run.commandLine.rfind('\\') + 1);
        for (const char* name : {"olly.dll", "BeaEngine.dll"})
            if (GetFileAttributesA((folder + name).c_str()) != INVALID_FILE_ATTRIBUTES)
                part.add("beside the program", std::string(name));
    }
    if (auto* log = xc::elementOf(xc::elementNamed(ascii("outDbugHelpEdit")))) addLines(root.list("debug log"), utf8(log->text));
}

void shellPart(Snapshot& root) {
    Snapshot& boxes = root.list("message boxes");
    for (auto& box : messageBoxes()) boxes.add("", gbkToUtf8(box.text));
    char current[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof current, current);
    Snapshot& dialogs = root.list("open-file dialogs");
    for (auto& d : openFileDialogs())
        dialogs.add("", gbkToUtf8(d.title) + " | " + gbkToUtf8(d.filter) + " | flags " + hex(d.flags) + " | " +
                            (d.initialDirectory == current ? "the current directory" : gbkToUtf8(d.initialDirectory)) +
                            " | " + std::to_string(d.bufferSize) + " bytes");
    Snapshot& commands = root.list("commands run");
    for (auto& line : commandLines()) commands.add("", gbkToUtf8(line));
    Snapshot& shell = root.list("shell calls");
    for (auto& call : shellCalls())
        shell.add("", call.function + " | " + gbkToUtf8(call.verb) + " | " + gbkToUtf8(call.file) + " | " +
                          gbkToUtf8(call.parameters) + " | " + gbkToUtf8(call.directory) + " | " +
                          std::to_string(call.show));
}

// The other IDEs (top-level "Tarvolin" windows of other processes) and the
// listings each took.
void otherIdesPart(Snapshot& root) {
    const DWORD own = GetCurrentProcessId();
    for (HWND frame = FindWindowExA(nullptr, nullptr, "Tarvolin", nullptr); frame;
         frame = FindWindowExA(nullptr, frame, "Tarvolin", nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(frame, &owner);
        if (owner != own) addLines(root.list("other IDE"), gbkToUtf8(secondIdeListings(frame)));
    }
}

void filesPart(Snapshot& root) {
    Snapshot& part = root.object("files in the run directory");
    for (const char* name : {"XCGUI.dll", "olly.dll", "BeaEngine.dll"})
        part.add(name, std::string(GetFileAttributesA((runDirectory() + "\\" + name).c_str()) != INVALID_FILE_ATTRIBUTES
                                       ? "present"
                                       : "missing"));
}

// The web editor: its form's place, the page the view loaded, the height
// the page's editor was last given, the script functions bound, the input
// the view received and the text the page last handed over.
void webEditorPart(Snapshot& root) {
    web::View* view = web::liveWebView();
    if (!view) return;
    Snapshot& part = root.object("web editor");
    part.add("form", windowPlace(view->window) + " \"" + windowText(view->window) + "\"");
    part.add("view size", std::to_string(view->width) + " x " + std::to_string(view->height));
    for (const WString& file : view->loadedFiles) part.add("page", utf8(file) + (view->pageFound ? "" : " (missing)"));
    part.add("editor height", (long long)view->editorHeight);
    Snapshot& bound = part.list("bound functions");
    for (auto& [name, function] : web::webEngine().bound)
        bound.add("", name + " (" + std::to_string(function.argumentCount) + ")");
    Snapshot& input = part.list("input");
    for (const std::string& what : view->input) input.add("", what);
    if (!view->text.empty()) part.add("page text", utf8(view->text));
    // What the page saved: the files named by the tab labels' tooltips.
    auto* tab = dynamic_cast<xc::TabBar*>(xc::elementOf(xc::elementNamed(ascii("codePageTab"))));
    for (HELE handle : tab ? tab->labels() : std::vector<HELE>{}) {
        const WString& tooltip = xc::elementOf(handle)->tooltip;
        HANDLE file = tooltip.empty() ? INVALID_HANDLE_VALUE
                                      : CreateFileA(utf16ToGbk(tooltip).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) continue;
        std::string bytes(GetFileSize(file, nullptr), '\0');
        DWORD read = 0;
        if (!bytes.empty()) ReadFile(file, &bytes[0], DWORD(bytes.size()), &read, nullptr);
        CloseHandle(file);
        bool bom = bytes.rfind("\xEF\xBB\xBF", 0) == 0;
        part.add("saved file " + utf8(tooltip),
                 std::to_string(bytes.size()) + " bytes" + (bom ? " with a byte-order mark" : "") + ": " + bytes);
    }
}

// The host's linker setting file: the entry the host links with, and the one
// a picked linker is written to.
void linkerSettingPart(Snapshot& root) {
    Snapshot& part = root.object("linker setting file");
    for (const char* pair : {"linker", "link"}) {
        char value[MAX_PATH] = "";
        GetPrivateProfileStringA(pair, pair, "", value, sizeof value, (runDirectory() + "\\tools\\link.ini").c_str());
        part.add(std::string("[") + pair + "] " + pair, value[0] ? gbkToUtf8(value) : "none");
    }
}

// Notepad's text, asked of its edit: a window of another process.
void traceLogPart(Snapshot& root) {
    HWND notepad = FindWindowA("Notepad", nullptr);
    if (!notepad) return;
    static char text[65536];
    text[0] = 0;
    SendMessageA(GetWindow(notepad, GW_CHILD), WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    addLines(root.list("trace log"), gbkToUtf8(text));
}

// The system functions the plug-in may redirect, and whether each now begins
// with a jump (E9) elsewhere: none of them does on its own.
void redirectedFunctionsPart(Snapshot& root) {
    static const std::pair<const char*, const char*> functions[] = {
        {"user32.dll", "SendMessageA"},     {"user32.dll", "CreateWindowExA"},  {"user32.dll", "CreateWindowExW"},
        {"user32.dll", "GetClientRect"},    {"user32.dll", "GetSysColor"},      {"user32.dll", "LoadBitmapA"},
        {"gdi32.dll", "SetBkColor"},        {"gdi32.dll", "SetTextColor"},      {"gdi32.dll", "TextOutA"},
        {"kernel32.dll", "CreateProcessA"}, {"kernel32.dll", "WaitForDebugEvent"},
        {"kernel32.dll", "DebugActiveProcessStop"}};
    Snapshot& part = root.list("redirected system functions");
    for (auto [module, name] : functions) {
        auto* entry = reinterpret_cast<const BYTE*>(GetProcAddress(GetModuleHandleA(module), name));
        if (entry && *entry == 0xE9) part.add("", std::string(name));
    }
}

// The calls the plug-in made to the host; a call from a thread other than the
// UI thread names it by the order in which the threads first called.
void hostCallsPart(Snapshot& root, const SimIde& ide) {
    Snapshot& calls = root.list("host calls");
    std::vector<DWORD> otherThreads;
    for (auto& call : ide.hostCalls()) {
        char text[96];
        if (call.code == 2)
            std::snprintf(text, sizeof text, "host function 0x%08X", unsigned(call.first));
        else
            std::snprintf(text, sizeof text, "call %d", call.code);
        std::string line = text;
        if (call.thread != ide.uiThread()) {
            auto known = std::find(otherThreads.begin(), otherThreads.end(), call.thread);
            if (known == otherThreads.end()) known = otherThreads.insert(otherThreads.end(), call.thread);
            line += " (thread " + std::to_string(known - otherThreads.begin() + 1) + ")";
        }
        calls.add("", line);
    }
}

std::string rgb(COLORREF colour) {
    return "(" + std::to_string(GetRValue(colour)) + "," + std::to_string(GetGValue(colour)) + "," +
           std::to_string(GetBValue(colour)) + ")";
}

// A toolkit window covering a host window with a picture: where the host
// window stands now, and what the toolkit window shows.
std::string picturePanelState(HWND host, const xc::WindowObject& panel) {
    RECT at;
    GetWindowRect(host, &at);
    int width = at.right - at.left, height = at.bottom - at.top;
    bool centred = at.left == (GetSystemMetrics(SM_CXSCREEN) - width) / 2 &&
                   at.top == (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    std::string state = "now " + std::to_string(width) + " x " + std::to_string(height) +
                        (centred ? " centred on the screen" : " at " + std::to_string(at.left) + "," + std::to_string(at.top));
    char cls[64] = "";
    GetClassNameA(panel.hwnd, cls, sizeof cls);
    state += ", holding the toolkit window \"" + windowText(panel.hwnd) + "\" of class \"" + cls + "\"";
    for (HELE child : panel.children)
        if (auto* picture = xc::elementAs<xc::ShapePicture>(child, XC_SHAPE_PICTURE)) {
            auto* image = dynamic_cast<xc::Image*>(xc::objectOf(picture->image));
            state += " with a picture shape of " + std::to_string(picture->rect.right - picture->rect.left) + " x " +
                     std::to_string(picture->rect.bottom - picture->rect.top) + " showing " +
                     (image ? "an image of " + std::to_string(image->width) + " x " + std::to_string(image->height) +
                                  (image->file.empty() ? " from memory" : " from a file")
                            : std::string("no image"));
        }
    return state;
}

// The host's start page: whether its browser is made, and the scripts run in
// it. Not the thread that ran them: under Windows a call from another thread
// reaches the document on the thread that made it.
void startPagePart(Snapshot& root, const SimIde& ide) {
    if (!ide.startPageShellEmbedding()) return;
    Snapshot& part = root.object("start page");
    part.add("browser", std::string(ide.startPageBrowser() ? "made" : "not made"));
    Snapshot& scripts = part.list("scripts run");
    for (const SimIde::StartPageScript& script : ide.startPageScripts()) {
        Snapshot& run = scripts.object("");
        run.add("language", script.language);
        Snapshot& statements = run.list("statements, one per line");
        std::string code = gbkToUtf8(script.codeGbk);
        size_t start = 0;
        for (size_t at; (at = code.find("\r\n", start)) != std::string::npos; start = at + 2)
            statements.add("", code.substr(start, at - start));
        statements.add("", code.substr(start));
    }
}

// A created window: made or not, shown or hidden, subclassed, a scroll bar's
// information, the picture panel covering it.
std::string createdWindowState(HWND window) {
    if (!window) return "not made";
    if (window == reinterpret_cast<HWND>(LONG_PTR(-1))) return "not made (-1)";
    if (!IsWindow(window)) return "destroyed";
    std::string state = std::string("made, ") + (IsWindowVisible(window) ? "shown" : "hidden");
    if (isSubclassed(window)) state += ", subclassed";
    char cls[64] = "";
    GetClassNameA(window, cls, sizeof cls);
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    if (std::string(cls) == "ScrollBar" && GetScrollInfo(window, SB_CTL, &info))
        state += ", range " + std::to_string(info.nMin) + " to " + std::to_string(info.nMax) + ", page " +
                 std::to_string(info.nPage) + ", position " + std::to_string(info.nPos);
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (xc::WindowObject* panel = xc::windowOfNative(child)) state += ", " + picturePanelState(window, *panel);
    if (std::string(cls) == "SysListView32")
        state += ", background " + rgb(COLORREF(SendMessageA(window, LVM_GETBKCOLOR, 0, 0))) + ", text " +
                 rgb(COLORREF(SendMessageA(window, LVM_GETTEXTCOLOR, 0, 0))) + " on " +
                 rgb(COLORREF(SendMessageA(window, LVM_GETTEXTBKCOLOR, 0, 0)));
    return state;
}

// The window a text was drawn on: its title, else its class.
std::string paintedOn(HWND window) {
    if (!window) return "the screen";
    std::string title = windowText(window);
    char cls[64] = "";
    if (title.empty() && GetClassNameA(window, cls, sizeof cls)) return std::string("a window of class ") + cls;
    return "\"" + title + "\"";
}

// A client rectangle by how far each edge lies from the client area's own
// (the size of a framed window's client area is the system's).
std::string clientRectAnswer(const RECT& got, SIZE client) {
    auto signedText = [](LONG value) { return (value > 0 ? "+" : "") + std::to_string(value); };
    return "left " + signedText(got.left) + ", top " + signedText(got.top) + ", right " +
           signedText(got.right - client.cx) + ", bottom " + signedText(got.bottom - client.cy) +
           " beyond the client area";
}

// What the host drew, loaded and created, and where the code scroll bars stand.
void hostDrawingPart(Snapshot& root, const SimIde& ide) {
    Snapshot& part = root.object("host drawing");
    Snapshot& painted = part.list("painted texts");
    for (auto& p : paintedTexts())
        if (!ide.busyCallers().drewOn(p.window))
            painted.add("", "on " + paintedOn(p.window) + " at " + std::to_string(p.x) + "," + std::to_string(p.y) +
                            ": \"" + gbkToUtf8(p.text) + "\" in " + rgb(p.colour) + " on " + rgb(p.background));
    Snapshot& bitmaps = part.list("bitmaps loaded");
    for (auto& loaded : ide.loadedBitmaps()) {
        BITMAP b;
        std::string got = GetObjectA(loaded.bitmap, sizeof b, &b)
                              ? std::to_string(b.bmWidth) + " x " + std::to_string(b.bmHeight) + ", " +
                                    std::to_string(b.bmBitsPixel) + " bits per pixel"
                              : std::string("none");
        bitmaps.add("", std::to_string(loaded.resource) + ": " + got);
    }
    Snapshot& windows = part.list("windows created");
    for (auto& created : ide.createdWindows())
        windows.add("", created.className + " " + std::to_string(created.width) + " x " +
                            std::to_string(created.height) + " id " + std::to_string(created.id) + ": " +
                            createdWindowState(created.window));
    Snapshot& answers = part.list("system answers");
    for (auto& asked : ide.systemAnswers())
        answers.add("", asked.question + ": " +
                            (asked.question.rfind("GetSysColor", 0) == 0 ? rgb(asked.colour)
                             : asked.result ? clientRectAnswer(asked.rect, asked.client)
                                            : std::string("FALSE")));
    for (const char* name : {"codeScrollBarV", "codeScrollBarH"})
        if (auto* bar = xc::elementAs<xc::ScrollBar>(xc::elementNamed(ascii(name)), XC_SCROLLBAR))
            part.add(name, "range " + std::to_string(bar->range) + ", position " + std::to_string(bar->position));
}

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04x", c);
                    out += escape;
                } else {
                    out += char(c);
                }
        }
    }
    return out + "\"";
}

void text(const Snapshot& node, int depth, std::string& out) {
    std::string indent(size_t(depth) * 2, ' ');
    std::string label = node.name.empty() ? "-" : node.name;
    switch (node.kind) {
        case Snapshot::Kind::Text: out += indent + (node.name.empty() ? "- " : label + ": ") + node.text + "\n"; return;
        case Snapshot::Kind::Number: out += indent + label + ": " + node.text + "\n"; return;
        case Snapshot::Kind::Flag: out += indent + label + ": " + (node.flag ? "yes" : "no") + "\n"; return;
        default: break;
    }
    bool emptyList = node.kind == Snapshot::Kind::List && node.items.empty();
    out += indent + label + (emptyList ? ": none" : "") + "\n";
    for (auto& item : node.items) text(item, depth + 1, out);
}

void json(const Snapshot& node, std::string& out) {
    switch (node.kind) {
        case Snapshot::Kind::Text: out += quoted(node.text); return;
        case Snapshot::Kind::Number: out += node.text; return;
        case Snapshot::Kind::Flag: out += node.flag ? "true" : "false"; return;
        default: break;
    }
    bool isList = node.kind == Snapshot::Kind::List;
    out += isList ? "[" : "{";
    for (size_t i = 0; i < node.items.size(); ++i) {
        if (i) out += ",";
        if (!isList) out += quoted(node.items[i].name) + ":";
        json(node.items[i], out);
    }
    out += isList ? "]" : "}";
}

}  // namespace

HWND pluginFrameWindow() {
    const DWORD own = GetCurrentProcessId();
    for (HWND frame = FindWindowExA(nullptr, nullptr, "Tarvolin", nullptr); frame;
         frame = FindWindowExA(nullptr, frame, "Tarvolin", nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(frame, &owner);
        if (owner == own) return frame;
    }
    return nullptr;
}

Snapshot takeSnapshot(const SimIde& ide) {
    Snapshot root;
    hostPart(root, ide);
    toolkitPart(root);
    framePart(root);
    frameLayoutPart(root, ide);
    frameLooksPart(root);
    menuBarPart(root);
    contextMenuPart(root);
    codePagesPart(root, ide);
    panesPart(root);
    hostOutputBarPart(root, ide);
    selectorsPart(root, ide);
    treeViewsPart(root, ide);
    callStackPart(root, ide);
    libraryPanePart(root);
    componentBoxPart(root);
    debuggingPart(root, ide);
    webEditorPart(root);
    otherIdesPart(root);
    filesPart(root);
    linkerSettingPart(root);
    shellPart(root);
    traceLogPart(root);
    hostDrawingPart(root, ide);
    startPagePart(root, ide);
    redirectedFunctionsPart(root);
    hostCallsPart(root, ide);
    return root;
}

std::string renderText(const Snapshot& snapshot) {
    std::string out;
    for (auto& item : snapshot.items) text(item, 0, out);
    return out;
}

std::string renderJson(const Snapshot& snapshot) {
    std::string out;
    json(snapshot, out);
    return out + "\n";
}

}  // namespace trvsim
