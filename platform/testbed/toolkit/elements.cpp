// Elements of the toolkit stand-in: the element tree, their looks, sizes,
// borders and states, buttons, tool bars, shapes, the background manager and
// event registration.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "../testbed_control.h"
#include "toolkit_internal.h"

namespace trvsim::xc {

namespace {

std::vector<HELE>* childListOf(HXCGUI parent) {
    if (Element* e = elementOf(parent)) return &e->children;
    if (WindowObject* w = windowOf(parent)) return &w->children;
    return nullptr;
}

// Named elements (those of layout files), in the order they got their names.
std::vector<HELE>& namedElements() {
    static auto* list = new std::vector<HELE>;
    return *list;
}

Element* requireElement(HELE element, const char* function) {
    Element* e = elementOf(element);
    if (!e) std::fprintf(stderr, "toolkit stand-in: %s on a handle that is not a live element\n", function);
    return e;
}

HBKM backgroundOf(HXCGUI owner, HXCGUI& slot) {
    if (!slot) {
        auto manager = std::make_unique<BackgroundManager>();
        manager->type = XC_BKINFOM;
        manager->owner = owner;
        slot = addObject(std::move(manager));
    }
    return slot;
}

}  // namespace

void attachChild(HXCGUI parent, HELE child, int index) {
    std::vector<HELE>* list = childListOf(parent);
    Element* e = elementOf(child);
    if (!list || !e) return;
    detachChild(child);
    e->parent = parent;
    if (index < 0 || size_t(index) > list->size())
        list->push_back(child);
    else
        list->insert(list->begin() + index, child);
}

int childCount(HXCGUI parent) {
    std::vector<HELE>* list = childListOf(parent);
    return list ? int(list->size()) : 0;
}

HXCGUI childAt(HXCGUI parent, int index) {
    std::vector<HELE>* list = childListOf(parent);
    if (!list || index < 0 || size_t(index) >= list->size()) return nullptr;
    return (*list)[size_t(index)];
}

void detachChild(HELE child) {
    Element* e = elementOf(child);
    if (!e || !e->parent) return;
    if (std::vector<HELE>* list = childListOf(e->parent)) std::erase(*list, child);
    e->parent = nullptr;
}

void destroyElement(HELE element) {
    Element* e = elementOf(element);
    if (!e) return;
    std::vector<HELE> children = e->children;
    for (HELE child : children) destroyElement(child);
    detachChild(element);
    std::erase(namedElements(), element);
    if (e->background) toolkit().objects.erase(reinterpret_cast<UINT_PTR>(e->background));
    toolkit().objects.erase(reinterpret_cast<UINT_PTR>(element));
}

HWINDOW windowOfElement(HXCGUI element) {
    HXCGUI at = element;
    while (Element* e = elementOf(at)) at = e->parent;
    return windowOf(at) ? at : nullptr;
}

void nameElement(Element& element, const WString& name) {
    element.name = name;
    auto& named = namedElements();
    if (!name.empty() && std::find(named.begin(), named.end(), element.handle) == named.end())
        named.push_back(element.handle);
}

TOOLKIT_API HELE elementNamed(const WString& name) {
    for (HELE handle : namedElements())
        if (Element* e = elementOf(handle); e && e->name == name) return handle;
    return nullptr;
}

}  // namespace trvsim::xc

using namespace trvsim;
using namespace trvsim;
using namespace trvsim::xc;

// Resources

TOOLKIT_API COLORREF WINAPI XRes_GetColor(const WCHAR* name) {
    auto& colours = toolkit().colours;
    auto it = colours.find(textOf(name));
    return it == colours.end() ? 0 : it->second;
}

// A resource name gives the same image each time, with its file's size.
TOOLKIT_API HIMAGE WINAPI XRes_GetImage(const WCHAR* name) {
    auto& images = toolkit().images;
    auto it = images.find(textOf(name));
    if (it == images.end()) return nullptr;
    HIMAGE& made = toolkit().resourceImages[it->first];
    if (dynamic_cast<Image*>(objectOf(made))) return made;
    auto image = std::make_unique<Image>();
    image->type = XC_IMAGE;
    image->file = it->second;
    std::ifstream file(it->second, std::ios::binary);
    readImageSize(std::string(std::istreambuf_iterator<char>(file), {}), *image);
    return made = addObject(std::move(image));
}

// Names

TOOLKIT_API HXCGUI WINAPI XC_GetObjectByName(const WCHAR* name) { return elementNamed(textOf(name)); }

// Events

static BOOL registerHandler(HXCGUI handle, int event, void* handler, bool withHandle) {
    Object* object = objectOf(handle);
    if (!object || !handler) return FALSE;
    object->events[event].push_back({handler, withHandle});
    return TRUE;
}

TOOLKIT_API BOOL WINAPI XEle_RegEventC(HELE element, int event, void* handler) {
    return elementOf(element) && registerHandler(element, event, handler, false);
}
TOOLKIT_API BOOL WINAPI XEle_RegEventC1(HELE element, int event, void* handler) {
    return elementOf(element) && registerHandler(element, event, handler, true);
}
TOOLKIT_API BOOL WINAPI XWnd_RegEventC(HWINDOW window, int event, void* handler) {
    return windowOf(window) && registerHandler(window, event, handler, false);
}
TOOLKIT_API BOOL WINAPI XWnd_RegEventC1(HWINDOW window, int event, void* handler) {
    return windowOf(window) && registerHandler(window, event, handler, true);
}

// Removes every registration of the handler for the event, of either form.
TOOLKIT_API BOOL WINAPI XWnd_RemoveEventC(HWINDOW window, int event, void* handler) {
    WindowObject* w = windowOf(window);
    if (!w) return FALSE;
    auto found = w->events.find(event);
    if (found == w->events.end()) return FALSE;
    return std::erase_if(found->second, [handler](const Handler& h) { return h.function == handler; }) > 0;
}

// Raises an event that carries no arguments of its own, as if the user had caused it.
TOOLKIT_API int WINAPI XEle_SendEvent(HELE element, HELE, int event, WPARAM wParam, LPARAM) {
    if (!elementOf(element)) return 0;
    int result = 0;
    if (event == XE_SIZE)
        raiseEvent(element, event, &result, int(wParam));
    else
        raiseEvent(element, event, &result);
    return result;
}

// Backgrounds

TOOLKIT_API HBKM WINAPI XEle_GetBkManager(HELE element) {
    Element* e = elementOf(element);
    return e ? backgroundOf(element, e->background) : nullptr;
}

TOOLKIT_API HBKM WINAPI XWnd_GetBkManager(HWINDOW window) {
    WindowObject* w = windowOf(window);
    return w ? backgroundOf(window, w->background) : nullptr;
}

namespace {

// Every "@name" of a background string names a colour or an image of the
// loaded resource files; a name they lack stops the process.
void requireResourceNames(const WString& info) {
    const auto& tk = toolkit();
    for (size_t at = info.find(u'@'); at != WString::npos; at = info.find(u'@', at + 1)) {
        size_t end = info.find_first_of(ascii(");,}"), at);
        WString name = info.substr(at + 1, end == WString::npos ? WString::npos : end - at - 1);
        if (!tk.colours.count(name) && !tk.images.count(name))
            fail(("a background string names \"@" + gbkToUtf8(utf16ToGbk(name)) +
                  "\", which no loaded resource file holds").c_str());
    }
}

}  // namespace

TOOLKIT_API int WINAPI XBkM_SetBkInfo(HBKM manager, const WCHAR* text) {
    auto* m = dynamic_cast<BackgroundManager*>(objectOf(manager));
    Object* owner = m ? objectOf(m->owner) : nullptr;
    if (!owner) return 0;
    owner->bkInfo = textOf(text);
    requireResourceNames(owner->bkInfo);
    return 1;
}

// Elements

TOOLKIT_API HELE WINAPI XEle_Create(int x, int y, int width, int height, HXCGUI parent) {
    requireInitialised("XEle_Create");
    HELE made = makeElement<Element>(XC_ELE, x, y, width, height, parent)->handle;
    layOutAround(made);
    return made;
}

TOOLKIT_API void WINAPI XEle_SetToolTip(HELE element, const WCHAR* text) {
    if (Element* e = requireElement(element, "XEle_SetToolTip")) e->tooltip = textOf(text);
}

TOOLKIT_API const WCHAR* WINAPI XEle_GetToolTip(HELE element) {
    Element* e = elementOf(element);
    return e ? e->tooltip.c_str() : nullptr;
}

TOOLKIT_API void WINAPI XEle_SetTextColor(HELE element, COLORREF colour, BYTE alpha) {
    if (Element* e = requireElement(element, "XEle_SetTextColor")) {
        e->textColour = colour;
        e->textAlpha = alpha;
    }
}

TOOLKIT_API void WINAPI XEle_SetPadding(HELE element, int left, int top, int right, int bottom) {
    if (Element* e = requireElement(element, "XEle_SetPadding")) {
        e->padding = {left, top, right, bottom};
        layOutAround(element);
    }
}

TOOLKIT_API void WINAPI XEle_GetPadding(HELE element, XCPaddingSize* padding) {
    Element* e = requireElement(element, "XEle_GetPadding");
    if (e && padding) *padding = {e->padding.left, e->padding.top, e->padding.right, e->padding.bottom};
}

TOOLKIT_API void WINAPI XEle_SetBorderSize(HELE element, int left, int top, int right, int bottom) {
    if (Element* e = requireElement(element, "XEle_SetBorderSize")) {
        e->border = {left, top, right, bottom};
        layOutAround(element);
    }
}

TOOLKIT_API void WINAPI XEle_SetMinSize(HELE element, int width, int height) {
    if (Element* e = requireElement(element, "XEle_SetMinSize")) {
        e->minSize = {width, height};
        layOutAround(element);
    }
}

TOOLKIT_API void WINAPI XEle_SetDragBorder(HELE element, int borders) {
    if (Element* e = requireElement(element, "XEle_SetDragBorder")) e->dragBorders = borders;
}

// A drag of `border` resizes `bound` too, keeping `space` between the two.
TOOLKIT_API void WINAPI XEle_SetDragBorderBindEle(HELE element, int border, HELE bound, int space) {
    Element* e = requireElement(element, "XEle_SetDragBorderBindEle");
    if (!e || !requireElement(bound, "XEle_SetDragBorderBindEle")) return;
    e->dragBoundBorder = border;
    e->dragBound = bound;
    e->dragBoundSpace = space;
}

TOOLKIT_API int WINAPI XEle_GetWidth(HELE element) {
    Element* e = elementOf(element);
    return e ? e->rect.right - e->rect.left : 0;
}

TOOLKIT_API int WINAPI XEle_GetHeight(HELE element) {
    Element* e = elementOf(element);
    return e ? e->rect.bottom - e->rect.top : 0;
}

TOOLKIT_API void WINAPI XEle_EnableMouseThrough(HELE element, BOOL enable) {
    if (Element* e = requireElement(element, "XEle_EnableMouseThrough")) e->mouseThrough = enable;
}

TOOLKIT_API void WINAPI XEle_Enable(HELE element, BOOL enable) {
    if (Element* e = requireElement(element, "XEle_Enable")) e->enabled = enable;
}

TOOLKIT_API void WINAPI XEle_ShowEle(HELE element, BOOL show) {
    if (Element* e = requireElement(element, "XEle_ShowEle"); e && e->visible != bool(show)) {
        e->visible = show;
        layOutAround(element);
    }
}

TOOLKIT_API void WINAPI XEle_EnableCSS(HELE element, BOOL enable) {
    if (Element* e = requireElement(element, "XEle_EnableCSS")) e->cssEnabled = enable;
}

TOOLKIT_API void WINAPI XEle_EnableBkTransparent(HELE element, BOOL enable) {
    if (Element* e = requireElement(element, "XEle_EnableBkTransparent")) e->backgroundTransparent = enable;
}

TOOLKIT_API BOOL WINAPI XEle_IsBkTransparent(HELE element) {
    Element* e = elementOf(element);
    return e && e->backgroundTransparent;
}

TOOLKIT_API void WINAPI XEle_RedrawEle(HELE element, BOOL) {
    Element* e = elementOf(element);
    if (!e) return;
    ++e->redraws;
    if (auto* view = dynamic_cast<ItemView*>(e)) drawItems(*view);
}

TOOLKIT_API void WINAPI XEle_AdjustLayout(HELE element) {
    Element* e = elementOf(element);
    if (!e) return;
    ++e->layoutAdjustments;
    layOutElement(element);
}

// The element's rectangle in the client coordinates of its window.
TOOLKIT_API void WINAPI XEle_GetWndClientRect(HELE element, RECT* rect) {
    Element* e = elementOf(element);
    if (!e || !rect) return;
    *rect = {0, 0, e->rect.right - e->rect.left, e->rect.bottom - e->rect.top};
    XEle_RectClientToWndClient(element, rect);
}

// Moves a rectangle given in the element's client coordinates into its window's.
TOOLKIT_API void WINAPI XEle_RectClientToWndClient(HELE element, RECT* rect) {
    if (!rect) return;
    for (Element* e = elementOf(element); e; e = elementOf(e->parent)) {
        rect->left += e->rect.left;
        rect->right += e->rect.left;
        rect->top += e->rect.top;
        rect->bottom += e->rect.top;
    }
}

TOOLKIT_API HXCGUI WINAPI XEle_GetParent(HELE element) {
    Element* e = elementOf(element);
    return e ? e->parent : nullptr;
}

// The native window of the toolkit window the element lies in.
TOOLKIT_API HWND WINAPI XEle_GetHWND(HELE element) {
    return elementOf(element) ? XWnd_GetHWND(windowOfElement(element)) : nullptr;
}

TOOLKIT_API HELE WINAPI XEle_GetParentEle(HELE element) {
    Element* e = elementOf(element);
    return e && elementOf(e->parent) ? e->parent : nullptr;
}

TOOLKIT_API int WINAPI XEle_GetChildCount(HELE element) { return elementOf(element) ? childCount(element) : 0; }

TOOLKIT_API HXCGUI WINAPI XEle_GetChildByIndex(HELE element, int index) {
    return elementOf(element) ? childAt(element, index) : nullptr;
}

namespace {

// Sets how the layout sizes an element on one axis; an element outside any
// window takes a fixed size at once, as no window lays it out.
void setLayoutSize(HXCGUI element, int mode, int size, bool horizontal, const char* function) {
    Element* e = requireElement(element, function);
    if (!e) return;
    if (mode != XC_LAYOUT_SIZE_FIXED && mode != XC_LAYOUT_SIZE_FILL && mode != XC_LAYOUT_SIZE_AUTO)
        fail((std::string(function) + " with an unknown size mode " + std::to_string(mode)).c_str());
    (horizontal ? e->widthMode : e->heightMode) = mode;
    if (mode == XC_LAYOUT_SIZE_FIXED) {
        (horizontal ? e->fixedSize.cx : e->fixedSize.cy) = size;
        if (!windowOfElement(element))
            (horizontal ? e->rect.right : e->rect.bottom) = (horizontal ? e->rect.left : e->rect.top) + size;
    }
    layOutAround(element);
}

}  // namespace

TOOLKIT_API void WINAPI XEle_SetLayoutWidth(HXCGUI element, int mode, int width) {
    setLayoutSize(element, mode, width, true, "XEle_SetLayoutWidth");
}

TOOLKIT_API void WINAPI XEle_SetLayoutHeight(HXCGUI element, int mode, int height) {
    setLayoutSize(element, mode, height, false, "XEle_SetLayoutHeight");
}

// A width or height set makes the element that size in its layout.
TOOLKIT_API void WINAPI XEle_SetWidth(HELE element, int width) {
    setLayoutSize(element, XC_LAYOUT_SIZE_FIXED, width, true, "XEle_SetWidth");
}

TOOLKIT_API void WINAPI XEle_SetHeight(HELE element, int height) {
    setLayoutSize(element, XC_LAYOUT_SIZE_FIXED, height, false, "XEle_SetHeight");
}

TOOLKIT_API HELE WINAPI XLayout_Create(int x, int y, int width, int height, HXCGUI parent) {
    requireInitialised("XLayout_Create");
    HELE made = makeElement<Element>(XC_LAYOUT, x, y, width, height, parent)->handle;
    layOutAround(made);
    return made;
}

TOOLKIT_API void WINAPI XLayout_SetSpace(HELE layout, int space) {
    if (Element* e = elementAs<Element>(layout, XC_LAYOUT)) {
        e->space = space;
        layOutAround(layout);
    }
}

TOOLKIT_API void WINAPI XLayout_SetPadding(HELE layout, int left, int top, int right, int bottom) {
    if (Element* e = elementAs<Element>(layout, XC_LAYOUT)) {
        e->padding = {left, top, right, bottom};
        layOutAround(layout);
    }
}

// The toolkit's alignments: 0 and 1 top, 3 bottom, 4 centre.
TOOLKIT_API void WINAPI XLayout_SetAlignV(HELE layout, int align) {
    Element* e = elementAs<Element>(layout, XC_LAYOUT);
    if (!e) return;
    switch (align) {
        case 0:
        case 1: e->alignV = LayoutAlign::Start; break;
        case 3: e->alignV = LayoutAlign::End; break;
        case 4: e->alignV = LayoutAlign::Centre; break;
        default: fail(("XLayout_SetAlignV with an alignment it does not take: " + std::to_string(align)).c_str());
    }
    layOutAround(layout);
}

TOOLKIT_API HXCGUI WINAPI XShapeText_Create(int x, int y, int width, int height, const WCHAR* text, HXCGUI parent) {
    requireInitialised("XShapeText_Create");
    Element* shape = makeElement<Element>(XC_SHAPE_TEXT, x, y, width, height, parent);
    shape->text = textOf(text);
    layOutAround(shape->handle);
    return shape->handle;
}

TOOLKIT_API void WINAPI XShapeText_SetFont(HXCGUI shape, HFONTX font) {
    if (Element* e = elementAs<Element>(shape, XC_SHAPE_TEXT); e && objectOf(font) && objectOf(font)->type == XC_FONT)
        e->font = font;
}

TOOLKIT_API void WINAPI XShapeText_SetTextColor(HXCGUI shape, COLORREF colour, BYTE alpha) {
    if (Element* e = elementAs<Element>(shape, XC_SHAPE_TEXT)) {
        e->textColour = colour;
        e->textAlpha = alpha;
    }
}

TOOLKIT_API HXCGUI WINAPI XShapePic_Create(int x, int y, int width, int height, HXCGUI parent) {
    requireInitialised("XShapePic_Create");
    ShapePicture* shape = makeElement<ShapePicture>(XC_SHAPE_PICTURE, x, y, width, height, parent);
    layOutAround(shape->handle);
    return shape->handle;
}

TOOLKIT_API void WINAPI XShapePic_SetImage(HXCGUI shape, HIMAGE image) {
    auto* picture = elementAs<ShapePicture>(shape, XC_SHAPE_PICTURE);
    if (picture && (!image || dynamic_cast<Image*>(objectOf(image)))) picture->image = image;
}

// Buttons

TOOLKIT_API HELE WINAPI XBtn_Create(int x, int y, int width, int height, const WCHAR* text, HXCGUI parent) {
    requireInitialised("XBtn_Create");
    Button* button = makeElement<Button>(XC_BUTTON, x, y, width, height, parent);
    button->text = textOf(text);
    layOutAround(button->handle);
    return button->handle;
}

// A button that fits its text (a tab label) takes its new width at once.
TOOLKIT_API void WINAPI XBtn_SetText(HELE button, const WCHAR* text) {
    Button* b = elementAs<Button>(button, XC_BUTTON);
    if (!b) return;
    b->text = textOf(text);
    if (b->widthMode == XC_LAYOUT_SIZE_AUTO) layOutAround(button);
}

TOOLKIT_API const WCHAR* WINAPI XBtn_GetText(HELE button) {
    Button* b = elementAs<Button>(button, XC_BUTTON);
    return b ? b->text.c_str() : nullptr;
}

TOOLKIT_API void WINAPI XBtn_SetIcon(HELE button, HIMAGE image) {
    if (Button* b = elementAs<Button>(button, XC_BUTTON)) b->icon = image;
}

TOOLKIT_API void WINAPI XBtn_SetIconDisable(HELE button, HIMAGE image) {
    if (Button* b = elementAs<Button>(button, XC_BUTTON)) b->disabledIcon = image;
}

TOOLKIT_API void WINAPI XBtn_SetType(HELE button, int type) {
    if (Button* b = elementAs<Button>(button, XC_BUTTON)) b->buttonType = type;
}

TOOLKIT_API int WINAPI XBtn_GetType(HELE button) {
    Button* b = elementAs<Button>(button, XC_BUTTON);
    return b ? b->buttonType : 0;
}

// Changes the check state; event 35 tells the change.
TOOLKIT_API BOOL WINAPI XBtn_SetCheck(HELE button, BOOL check) {
    Button* b = elementAs<Button>(button, XC_BUTTON);
    if (!b) return FALSE;
    bool changed = b->checked != bool(check);
    b->checked = check;
    if (changed) raiseEvent(button, XE_BUTTON_CHECK, nullptr, BOOL(check));
    return TRUE;
}

TOOLKIT_API BOOL WINAPI XBtn_IsCheck(HELE button) {
    Button* b = elementAs<Button>(button, XC_BUTTON);
    return b && b->checked;
}

// Tool bars

TOOLKIT_API int WINAPI XToolBar_InsertEle(HELE toolBar, HELE element, int index) {
    Element* bar = elementAs<Element>(toolBar, XC_TOOLBAR);
    if (!bar || !elementOf(element)) return -1;
    attachChild(toolBar, element, index);
    layOutAround(toolBar);
    auto& children = bar->children;
    return int(std::find(children.begin(), children.end(), element) - children.begin());
}

// What a user does

namespace trvsim::xc {

TOOLKIT_API void userClick(HELE button) {
    Button* b = elementAs<Button>(button, XC_BUTTON);
    if (!b || !b->enabled) return;
    if (clickTabBarPart(button)) return;
    if (b->buttonType == XC_BUTTON_TYPE_CHECK) XBtn_SetCheck(button, !b->checked);
    if (b->buttonType == XC_BUTTON_TYPE_RADIO) XBtn_SetCheck(button, TRUE);
    if (!raiseEvent(button, XE_BUTTON_CLICK, nullptr)) clickPaneCaptionButton(button);
}

TOOLKIT_API void userHover(HELE element, bool enter) {
    Element* e = elementOf(element);
    if (!e) return;
    e->pointed = enter;
    raiseEvent(element, enter ? XE_MOUSE_ENTER : XE_MOUSE_LEAVE, nullptr);
}

TOOLKIT_API void userResizeElement(HELE element, int width, int height) {
    if (!elementOf(element)) return;
    XEle_SetLayoutWidth(element, XC_LAYOUT_SIZE_FIXED, width);
    XEle_SetLayoutHeight(element, XC_LAYOUT_SIZE_FIXED, height);
}

}  // namespace trvsim::xc
