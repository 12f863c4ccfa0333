// Scroll bars of the toolkit stand-in: a range and a position within it. A
// move of the position, whoever makes it, raises event 56 with the new one.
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

}  // namespace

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
    ScrollBar* bar = elementAs<ScrollBar>(scrollBar, XC_SCROLLBAR);
    if (!bar) return;
    bar->range = std::max(range, 0);
    bar->position = std::min(bar->position, bar->range);
}

// Moves to the position, kept within 0 and the range; TRUE when the bar moved.
TOOLKIT_API BOOL WINAPI XSBar_ScrollPos(HELE scrollBar, int position) {
    ScrollBar* bar = elementAs<ScrollBar>(scrollBar, XC_SCROLLBAR);
    if (!bar) return FALSE;
    int target = std::clamp(position, 0, bar->range);
    if (target == bar->position) return FALSE;
    bar->position = target;
    raiseEvent(scrollBar, XE_SBAR_SCROLL, nullptr, target);
    return TRUE;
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

TOOLKIT_API HELE WINAPI XSliderBar_GetButton(HELE slider) {
    SliderBar* bar = elementAs<SliderBar>(slider, XC_SLIDERBAR);
    return bar ? bar->thumb : nullptr;
}
