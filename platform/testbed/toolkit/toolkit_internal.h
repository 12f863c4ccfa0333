// Helpers shared by the toolkit stand-in's files.
#pragma once

#include <memory>
#include <string>

#include <pugixml.hpp>

#include "layout.h"
#include "toolkit_state.h"

namespace trvsim::xc {

[[noreturn]] void fail(const char* what);
void requireInitialised(const char* function);
HXCGUI addObject(std::unique_ptr<Object> object);
std::string toGbk(const WCHAR* text);
WString textOf(const WCHAR* text);
// Reads a whole file named by a toolkit path (relative to the current directory).
bool readFile(const WCHAR* path, std::string& content);
// An image's size from its file's content, when it is a PNG; otherwise it stays 0 x 0.
void readImageSize(const std::string& content, Image& image);
// Reads and parses a whole XML file named by a toolkit path; false when it cannot be read or is not well-formed.
bool readXmlFile(const WCHAR* path, pugi::xml_document& document);

// Puts `child` among the children of an element or window at `index` (-1: last).
void attachChild(HXCGUI parent, HELE child, int index);

// Makes an element of type `T` and puts it last among the parent's children.
template <class T>
T* makeElement(int type, int x, int y, int width, int height, HXCGUI parent) {
    auto element = std::make_unique<T>();
    element->type = type;
    element->category = Category::Element;
    element->rect = {x, y, x + width, y + height};
    setLayoutDefaults(*element);
    T* made = element.get();
    addObject(std::move(element));
    if (parent) attachChild(parent, made->handle, -1);
    return made;
}

// A tab bar with its label area; a label with its close button when the bar has them.
TabBar* makeTabBar(int x, int y, int width, int height, HXCGUI parent);
HELE addTabLabel(TabBar& bar, const WString& text);
// Checks the label at `index` and unchecks the others (event 35 for each change).
void selectTabLabel(TabBar& bar, int index);
// A user's click on a tab label selects it; on a label's close button it
// closes the label and is consumed (true).
bool clickTabBarPart(HELE button);
// The toolkit's own part of a click on a pane's lock button (its second
// caption button): true when the button is one.
bool clickPaneCaptionButton(HELE button);

// A slider bar with its thumb, a button as high as the bar.
SliderBar* makeSliderBar(int x, int y, int width, int height, HXCGUI parent);
// A scroll bar with its two buttons and its slider, and where they stand in it.
ScrollBar* makeScrollBar(int x, int y, int width, int height, HXCGUI parent);
void layOutScrollBar(ScrollBar& bar);

void detachChild(HELE child);
// Gives an element its name; a named element can be found by it.
void nameElement(Element& element, const WString& name);
// The children of an element or window: their number, and the one at an index (or nullptr).
int childCount(HXCGUI parent);
HXCGUI childAt(HXCGUI parent, int index);
// Removes an element with everything below it.
void destroyElement(HELE element);
// The window an element lies in, or nullptr.
HWINDOW windowOfElement(HXCGUI element);
HWINDOW createWindow(int type, DWORD exStyle, DWORD style, const char* className, int x, int y, int width, int height,
                     const WCHAR* title, HWND parent);
// Draws a list's, list box's or tree's items: makes the template objects of
// items that have none, then draws each list row (events 82, 102, 105, 107
// and 122).
void drawItems(ItemView& view);
// Makes the template objects of a tree's rows in sight that have none
// (event 122 for each).
void drawTreeItems(HELE tree);
// Raises a drawing event on a fresh surface and returns what its handlers drew.
template <class... Arguments>
std::vector<Drawn> drawThrough(HXCGUI element, int event, Arguments... arguments) {
    auto owned = std::make_unique<DrawSurface>();
    DrawSurface* surface = owned.get();
    HDRAW draw = addObject(std::move(owned));
    raiseEvent(element, event, nullptr, draw, arguments...);
    std::vector<Drawn> drawn = std::move(surface->drawn);
    toolkit().objects.erase(reinterpret_cast<UINT_PTR>(draw));
    return drawn;
}
// Rebuilds the tab strip and tab bar of a pane group after a change.
void rebuildGroup(PaneGroup& group);

}  // namespace trvsim::xc
