// Scroll bars of the toolkit stand-in: a range and a position within it, two
// buttons and a slider. A move of the position, whoever makes it, raises
// event 56 with the new one; a click on a button moves it by one, before the
// click's other handlers run.
// Slider bars: a thumb button on a track.
// Scroll views: the elements that scroll their content, and how they show
// their two scroll bars.
#include <algorithm>

#include "toolkit_internal.h"

namespace trvsim::xc {

namespace {

// Lists, list boxes, list views, trees and edits are scroll views; nullptr for any other handle.
Element* scrollViewOf(HELE handle) {
    Element* e = elementOf(handle);
    if (!e) return nullptr;
    switch (e->type) {
        case XC_LIST:
        case XC_LISTBOX:
        case XC_LISTVIEW:
        case XC_TREE:
        case XC_EDIT: return e;
        default: return nullptr;
    }
}

ScrollBar* scrollBarOf(HELE handle) { return elementAs<ScrollBar>(handle, XC_SCROLLBAR); }

// The bar's own handler of its buttons, registered as they are made.
int CALLBACK scrollButtonClicked(HELE button, BOOL*) {
    HXCGUI parent = XEle_GetParent(button);
    if (ScrollBar* bar = scrollBarOf(parent)) XSBar_ScrollPos(parent, bar->position + (button == bar->up ? -1 : 1));
    return 0;
}

Button* makeBarButton(ScrollBar& bar) {
    Button* button = makeElement<Button>(XC_BUTTON, 0, 0, 0, 0, bar.handle);
    button->widthMode = button->heightMode = XC_LAYOUT_SIZE_FIXED;
    return button;
}

}  // namespace

ScrollBar* makeScrollBar(int x, int y, int width, int height, HXCGUI parent) {
    ScrollBar* bar = makeElement<ScrollBar>(XC_SCROLLBAR, x, y, width, height, parent);
    bar->up = makeBarButton(*bar)->handle;
    bar->down = makeBarButton(*bar)->handle;
    bar->slider = makeBarButton(*bar)->handle;
    for (HELE button : {bar->up, bar->down})
        elementOf(button)->events[XE_BUTTON_CLICK].push_back({reinterpret_cast<void*>(&scrollButtonClicked), true});
    return bar;
}

// The buttons are squares at the ends; the slider stands on the track
// between them, at the share of the track's free length that the position
// is of the range.
void layOutScrollBar(ScrollBar& bar) {
    Element *up = elementOf(bar.up), *down = elementOf(bar.down), *slider = elementOf(bar.slider);
    if (!up || !down || !slider) return;
    bool across = bar.horizontalFlow;
    int length = across ? bar.rect.right - bar.rect.left : bar.rect.bottom - bar.rect.top;
    int breadth = across ? bar.rect.bottom - bar.rect.top : bar.rect.right - bar.rect.left;
    int button = std::min(breadth, length / 2);
    int track = std::max(length - 2 * button, 0);
    int sliderLength = std::min(bar.sliderLength, track);
    int offset = bar.range > 0 ? (track - sliderLength) * bar.position / bar.range : 0;
    int pad = std::min(bar.sliderPadding, breadth / 2);
    auto along = [across, breadth](int start, int end, int inset) {
        return across ? RECT{start, inset, end, breadth - inset} : RECT{inset, start, breadth - inset, end};
    };
    up->rect = along(0, button, 0);
    down->rect = along(length - button, length, 0);
    slider->rect = along(button + offset, button + offset + sliderLength, pad);
}

SliderBar* makeSliderBar(int x, int y, int width, int height, HXCGUI parent) {
    SliderBar* bar = makeElement<SliderBar>(XC_SLIDERBAR, x, y, width, height, parent);
    Button* thumb = makeElement<Button>(XC_BUTTON, 0, 0, 10, height, bar->handle);
    thumb->heightMode = XC_LAYOUT_SIZE_FILL;  // as high as the track
    bar->thumb = thumb->handle;
    return bar;
}

}  // namespace trvsim::xc

using namespace trvsim;
using namespace trvsim;
using namespace trvsim::xc;

// A range below 0 is taken as 0; a position past the new range moves back
// to its end without an event.
TOOLKIT_API void WINAPI XSBar_SetRange(HELE scrollBar, int range) {
    ScrollBar* bar = scrollBarOf(scrollBar);
    if (!bar) return;
    bar->range = std::max(range, 0);
    bar->position = std::min(bar->position, bar->range);
    layOutScrollBar(*bar);
}

// Moves to the position, kept within 0 and the range; TRUE when the bar moved.
TOOLKIT_API BOOL WINAPI XSBar_ScrollPos(HELE scrollBar, int position) {
    ScrollBar* bar = scrollBarOf(scrollBar);
    if (!bar) return FALSE;
    int target = std::clamp(position, 0, bar->range);
    if (target == bar->position) return FALSE;
    bar->position = target;
    layOutScrollBar(*bar);
    raiseEvent(scrollBar, XE_SBAR_SCROLL, nullptr, target);
    return TRUE;
}

TOOLKIT_API void WINAPI XSBar_SetSliderPadding(HELE scrollBar, int padding) {
    if (ScrollBar* bar = scrollBarOf(scrollBar)) {
        bar->sliderPadding = std::max(padding, 0);
        layOutScrollBar(*bar);
    }
}

TOOLKIT_API void WINAPI XSBar_SetSliderLength(HELE scrollBar, int length) {
    if (ScrollBar* bar = scrollBarOf(scrollBar)) {
        bar->sliderLength = std::max(length, 0);
        layOutScrollBar(*bar);
    }
}

TOOLKIT_API HELE WINAPI XSBar_GetButtonUp(HELE scrollBar) {
    ScrollBar* bar = scrollBarOf(scrollBar);
    return bar ? bar->up : nullptr;
}

TOOLKIT_API HELE WINAPI XSBar_GetButtonDown(HELE scrollBar) {
    ScrollBar* bar = scrollBarOf(scrollBar);
    return bar ? bar->down : nullptr;
}

TOOLKIT_API HELE WINAPI XSBar_GetButtonSlider(HELE scrollBar) {
    ScrollBar* bar = scrollBarOf(scrollBar);
    return bar ? bar->slider : nullptr;
}

// Scroll views: a handle of any other type is ignored, as the toolkit does.

TOOLKIT_API void WINAPI XSView_ShowSBarH(HELE view, BOOL show) {
    if (Element* e = scrollViewOf(view)) e->scrollView.showH = show;
}

TOOLKIT_API void WINAPI XSView_ShowSBarV(HELE view, BOOL show) {
    if (Element* e = scrollViewOf(view)) e->scrollView.showV = show;
}

// Shown bars appear only while the content does not fit.
TOOLKIT_API void WINAPI XSView_EnableAutoShowScrollBar(HELE view, BOOL enable) {
    if (Element* e = scrollViewOf(view)) e->scrollView.autoShow = enable;
}

TOOLKIT_API void WINAPI XSView_SetScrollBarSize(HELE view, int size) {
    if (Element* e = scrollViewOf(view)) e->scrollView.barSize = size;
}

// What a user does

namespace trvsim::xc {

TOOLKIT_API void userPress(HELE element) {
    POINT point{0, 0};
    if (Element* e = elementOf(element); e && e->enabled) raiseEvent(element, XE_LBUTTONDOWN, nullptr, UINT(MK_LBUTTON), &point);
}

TOOLKIT_API void userRelease(HELE element) {
    POINT point{0, 0};
    if (Element* e = elementOf(element); e && e->enabled) raiseEvent(element, XE_LBUTTONUP, nullptr, UINT(0), &point);
}

TOOLKIT_API void userDragSlider(HELE scrollBar, const std::vector<int>& positions) {
    ScrollBar* bar = scrollBarOf(scrollBar);
    if (!bar) return;
    HELE slider = bar->slider;
    userPress(slider);
    for (int position : positions) XSBar_ScrollPos(scrollBar, position);
    userRelease(slider);
}

TOOLKIT_API void userPressTrack(HELE scrollBar, int position) {
    if (!scrollBarOf(scrollBar)) return;
    userPress(scrollBar);
    XSBar_ScrollPos(scrollBar, position);
    userRelease(scrollBar);
}

}  // namespace trvsim::xc

TOOLKIT_API HELE WINAPI XSliderBar_GetButton(HELE slider) {
    SliderBar* bar = elementAs<SliderBar>(slider, XC_SLIDERBAR);
    return bar ? bar->thumb : nullptr;
}
