// Layout files of the toolkit stand-in: XML of our own, read by XC_LoadLayout.
//
// A file holds one root node; each node makes an element of its tag's type
// (element, layout, button, toolbar, combobox, edit, tabbar, text, scrollbar,
// list, listbox, tree, menubar, sliderbar) with its child nodes as its children, in
// order. Attributes (every one optional):
//   name="..."                 what XC_GetObjectByName finds it by
//   text="..."                 its text
//   width="fill|auto|N"        its size in its parent's flow: the room its
//   height="fill|auto|N"         fixed siblings leave (shared evenly among the
//                                filling ones), what its content needs (the
//                                default), or N pixels
//   flow="vertical|horizontal" the direction its children flow in (default:
//                                vertical; tool bars and menu bars horizontal);
//                                a scroll bar's, the way it scrolls
//   padding="N" or "L,T,R,B"   room between its edges and its children
//   spacing="N"                room between two children
//   halign="left|center|right" where children that leave room sit on each
//   valign="top|center|bottom"   axis (default left and top; tool bars and
//                                menu bars centre vertically)
//   dock="left|top|right|bottom" keeps it out of its parent's flow: it takes
//                                its size off that side of the parent first
//                                (spacing apart), the flow gets the rest
// Any other tag, attribute or value fails the whole load: nothing of the file
// is kept, and the reason goes to standard error.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <pugixml.hpp>

#include "../testbed_control.h"
#include "toolkit_internal.h"

namespace trvsim::xc {

namespace {

int typeOfTag(const std::string& tag) {
    static const std::pair<const char*, int> tags[] = {
        {"element", XC_ELE},       {"layout", XC_LAYOUT},       {"button", XC_BUTTON}, {"toolbar", XC_TOOLBAR},
        {"combobox", XC_COMBOBOX}, {"edit", XC_EDIT},           {"tabbar", XC_TABBAR}, {"text", XC_SHAPE_TEXT},
        {"scrollbar", XC_SCROLLBAR}, {"list", XC_LIST},         {"listbox", XC_LISTBOX}, {"listview", XC_LISTVIEW}, {"tree", XC_TREE}, {"menubar", XC_MENUBAR},
        {"sliderbar", XC_SLIDERBAR},
    };
    for (auto& [name, type] : tags)
        if (tag == name) return type;
    return XC_ERROR;
}

WString attributeText(const pugi::xml_attribute& attribute) { return gbkToUtf16(utf8ToGbk(attribute.value())); }

bool parseNumber(const std::string& text, int& number) {
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    number = std::atoi(text.c_str());
    return true;
}

bool parseSize(const std::string& text, int& mode, LONG& size) {
    int number = 0;
    if (text == "fill") {
        mode = XC_LAYOUT_SIZE_FILL;
    } else if (text == "auto") {
        mode = XC_LAYOUT_SIZE_AUTO;
    } else if (parseNumber(text, number)) {
        mode = XC_LAYOUT_SIZE_FIXED;
        size = number;
    } else {
        return false;
    }
    return true;
}

bool parsePadding(const std::string& text, RECT& padding) {
    int sides[4];
    size_t start = 0;
    int count = 0;
    for (; count < 4; ++count) {
        size_t comma = text.find(',', start);
        if (!parseNumber(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start), sides[count]))
            return false;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (count == 0) {
        padding = {sides[0], sides[0], sides[0], sides[0]};
        return true;
    }
    if (count != 3) return false;
    padding = {sides[0], sides[1], sides[2], sides[3]};
    return true;
}

bool parseAlign(const std::string& text, const char* start, const char* end, LayoutAlign& align) {
    if (text == start) align = LayoutAlign::Start;
    else if (text == "center") align = LayoutAlign::Centre;
    else if (text == end) align = LayoutAlign::End;
    else return false;
    return true;
}

bool parseDock(const std::string& text, int& side) {
    static const std::pair<const char*, int> sides[] = {{"left", XC_PANE_ALIGN_LEFT},
                                                         {"top", XC_PANE_ALIGN_TOP},
                                                         {"right", XC_PANE_ALIGN_RIGHT},
                                                         {"bottom", XC_PANE_ALIGN_BOTTOM}};
    for (auto& [name, value] : sides)
        if (text == name) {
            side = value;
            return true;
        }
    return false;
}

// Sets what one attribute says; false when the attribute or its value is not of the format.
bool applyAttribute(Element& e, const pugi::xml_attribute& attribute) {
    std::string name = attribute.name(), value = attribute.value();
    if (name == "name") nameElement(e, attributeText(attribute));
    else if (name == "text") e.text = attributeText(attribute);
    else if (name == "width") return parseSize(value, e.widthMode, e.fixedSize.cx);
    else if (name == "height") return parseSize(value, e.heightMode, e.fixedSize.cy);
    else if (name == "flow") {
        if (value != "horizontal" && value != "vertical") return false;
        e.horizontalFlow = value == "horizontal";
    } else if (name == "padding") return parsePadding(value, e.padding);
    else if (name == "spacing") return parseNumber(value, e.space);
    else if (name == "halign") return parseAlign(value, "left", "right", e.alignH);
    else if (name == "valign") return parseAlign(value, "top", "bottom", e.alignV);
    else if (name == "dock") return parseDock(value, e.dockSide);
    else return false;
    return true;
}

Element* makeOfType(int type, HXCGUI parent) {
    switch (type) {
        case XC_BUTTON: return makeElement<Button>(type, 0, 0, 0, 0, parent);
        case XC_COMBOBOX: return makeElement<ComboBox>(type, 0, 0, 0, 0, parent);
        case XC_TABBAR: return makeTabBar(0, 0, 0, 0, parent);
        case XC_EDIT: return makeElement<Edit>(type, 0, 0, 0, 0, parent);
        case XC_SCROLLBAR: return makeScrollBar(0, 0, 0, 0, parent);
        case XC_LIST: return makeElement<List>(type, 0, 0, 0, 0, parent);
        case XC_LISTBOX: return makeElement<ListBox>(type, 0, 0, 0, 0, parent);
        case XC_LISTVIEW: return makeElement<ListView>(type, 0, 0, 0, 0, parent);
        case XC_TREE: return makeElement<Tree>(type, 0, 0, 0, 0, parent);
        case XC_MENUBAR: return makeElement<MenuBar>(type, 0, 0, 0, 0, parent);
        case XC_SLIDERBAR: return makeSliderBar(0, 0, 0, 0, parent);
        default: return makeElement<Element>(type, 0, 0, 0, 0, parent);
    }
}

// Creates the element of one node and its children; nullptr (with nothing
// left made and the reason in `error`) when the node is not of the format.
HELE loadNode(const pugi::xml_node& node, HXCGUI parent, std::string& error) {
    int type = typeOfTag(node.name());
    if (type == XC_ERROR) {
        error = node.type() == pugi::node_element ? "unknown element <" + std::string(node.name()) + ">"
                                                  : "text outside the elements";
        return nullptr;
    }
    Element* e = makeOfType(type, parent);
    e->widthMode = e->heightMode = XC_LAYOUT_SIZE_AUTO;
    HELE handle = e->handle;
    for (pugi::xml_attribute attribute : node.attributes())
        if (!applyAttribute(*e, attribute)) {
            error = "<" + std::string(node.name()) + ">: attribute " + attribute.name() + "=\"" + attribute.value() +
                    "\" is not of the layout format";
            destroyElement(handle);
            return nullptr;
        }
    for (pugi::xml_node child : node.children())
        if (!loadNode(child, handle, error)) {
            destroyElement(handle);
            return nullptr;
        }
    return handle;
}

}  // namespace

}  // namespace trvsim::xc

using namespace trvsim;
using namespace trvsim::xc;

TOOLKIT_API HXCGUI WINAPI XC_LoadLayout(const WCHAR* fileName, HXCGUI parent) {
    requireInitialised("XC_LoadLayout");
    pugi::xml_document document;
    if (!readXmlFile(fileName, document)) return nullptr;
    pugi::xml_node root = document.first_child();
    if (!root || root.next_sibling()) return nullptr;
    std::string error;
    HELE made = loadNode(root, parent, error);
    if (!made) {
        std::fprintf(stderr, "toolkit stand-in: layout file %s: %s\n", gbkToUtf8(toGbk(fileName)).c_str(),
                     error.c_str());
        return nullptr;
    }
    toolkit().layoutsLoaded.push_back(textOf(fileName));
    layOutAround(made);
    return made;
}
