// Layout of the toolkit stand-in (see layout.h for the rules).
#include "layout.h"

#include <algorithm>

#include "toolkit_internal.h"

namespace trvsim::xc {

namespace {

constexpr int textHeight = 20;        // a line of text in the default font
constexpr int textMargin = 8;         // on either side of a text that fits its element
constexpr int defaultLabelSpacing = 2;
constexpr int closeButtonMargin = 4;  // right of a tab label's close button
constexpr int captionButtonGap = 2;

int spanOf(const RECT& r, bool horizontal) { return horizontal ? r.right - r.left : r.bottom - r.top; }
int startOf(const RECT& r, bool horizontal) { return horizontal ? r.left : r.top; }
int modeOf(const Element& e, bool horizontal) { return horizontal ? e.widthMode : e.heightMode; }
int minimumOf(const Element& e, bool horizontal) { return horizontal ? e.minSize.cx : e.minSize.cy; }
LayoutAlign alignOf(const Element& e, bool horizontal) { return horizontal ? e.alignH : e.alignV; }

// The element's own box less its border and padding, in its coordinates.
RECT contentBox(const Element& e) {
    int width = e.rect.right - e.rect.left, height = e.rect.bottom - e.rect.top;
    return {e.border.left + e.padding.left, e.border.top + e.padding.top,
            width - e.border.right - e.padding.right, height - e.border.bottom - e.padding.bottom};
}

int insetsOf(const Element& e, bool horizontal) {
    return horizontal ? e.border.left + e.padding.left + e.border.right + e.padding.right
                      : e.border.top + e.padding.top + e.border.bottom + e.padding.bottom;
}

int wantedSize(const Element& e, bool horizontal);

// What an element's content needs on an axis: its children's flow (docked
// children counted as flowing ones), or its text.
int contentSize(const Element& e, bool horizontal) {
    int total = 0, shown = 0;
    for (HELE child : e.children) {
        const Element* c = elementOf(child);
        if (!c || !c->visible) continue;
        int size = modeOf(*c, horizontal) == XC_LAYOUT_SIZE_FILL ? minimumOf(*c, horizontal) : wantedSize(*c, horizontal);
        total = horizontal == e.horizontalFlow ? total + size : std::max(total, size);
        ++shown;
    }
    if (horizontal == e.horizontalFlow && shown > 1) total += e.space * (shown - 1);
    if (!shown && !e.text.empty()) total = horizontal ? textWidth(e.text) + 2 * textMargin : textHeight;
    return total + insetsOf(e, horizontal);
}

// The size a fixed or fitting element takes on an axis (a filling one: its minimum).
int wantedSize(const Element& e, bool horizontal) {
    int size = 0;
    switch (modeOf(e, horizontal)) {
        case XC_LAYOUT_SIZE_FIXED: size = horizontal ? e.fixedSize.cx : e.fixedSize.cy; break;
        case XC_LAYOUT_SIZE_AUTO: size = contentSize(e, horizontal); break;
        default: break;
    }
    return std::max(size, minimumOf(e, horizontal));
}

void layOutInside(Element& e);

// Gives the element its rectangle (in its parent's coordinates) and lays out what it holds.
void place(Element& e, const RECT& rect) {
    e.rect = rect;
    layOutInside(e);
}

int alignedOffset(LayoutAlign align, int room) {
    if (room <= 0) return 0;
    return align == LayoutAlign::Centre ? room / 2 : align == LayoutAlign::End ? room : 0;
}

// Takes `size` off the `side` (XC_PANE_ALIGN_*) of `body`, `gap` apart from
// what remains, and gives back the part taken.
RECT takeSide(RECT& body, int side, int size, int gap) {
    bool across = side == XC_PANE_ALIGN_LEFT || side == XC_PANE_ALIGN_RIGHT;
    size = std::clamp(size, 0, std::max(spanOf(body, across), 0));
    int gone = std::min(size + gap, std::max(spanOf(body, across), 0));
    RECT taken = body;
    switch (side) {
        case XC_PANE_ALIGN_LEFT: taken.right = body.left + size; body.left += gone; break;
        case XC_PANE_ALIGN_RIGHT: taken.left = body.right - size; body.right -= gone; break;
        case XC_PANE_ALIGN_TOP: taken.bottom = body.top + size; body.top += gone; break;
        default: taken.top = body.bottom - size; body.bottom -= gone; break;
    }
    return taken;
}

// A child's size across a flow along `along` in a box `breadth` wide: its
// wanted size, or the whole breadth when it fills across.
int sizeAcross(const Element& c, bool along, int breadth) {
    return modeOf(c, !along) == XC_LAYOUT_SIZE_FILL ? std::max(breadth, minimumOf(c, !along)) : wantedSize(c, !along);
}

// Lays out the children docked to a side of `box` in turn, each taking its
// size off what remains (`space` apart); gives back the others.
std::vector<HELE> dockChildren(const std::vector<HELE>& children, RECT& box, const Element& settings) {
    std::vector<HELE> flowing;
    for (HELE child : children) {
        Element* c = elementOf(child);
        if (!c) continue;
        if (c->dockSide < 0 || !c->visible) {
            flowing.push_back(child);  // a hidden docked child sits in the flow, taking no place
            continue;
        }
        bool along = c->dockSide == XC_PANE_ALIGN_LEFT || c->dockSide == XC_PANE_ALIGN_RIGHT;
        int size = modeOf(*c, along) == XC_LAYOUT_SIZE_FILL ? spanOf(box, along) : wantedSize(*c, along);
        RECT area = takeSide(box, c->dockSide, size, settings.space);
        int breadth = std::max(spanOf(area, !along), 0);
        int across = sizeAcross(*c, along, breadth);
        int acrossAt = startOf(area, !along) + alignedOffset(alignOf(settings, !along), breadth - across);
        place(*c, along ? RECT{area.left, acrossAt, area.right, acrossAt + across}
                        : RECT{acrossAt, area.top, acrossAt + across, area.bottom});
    }
    return flowing;
}

// Lays `children` out in `box` (in the coordinates of `settings`' element)
// with the flow, spacing and alignment of `settings`: first those docked to
// its sides, then the others in a run through what remains.
void flow(const std::vector<HELE>& allChildren, const RECT& wholeBox, const Element& settings) {
    RECT box = wholeBox;
    std::vector<HELE> children = dockChildren(allChildren, box, settings);
    bool along = settings.horizontalFlow;
    int span = spanOf(box, along), breadth = std::max(spanOf(box, !along), 0);  // none in a box too small
    int taken = 0, fills = 0, shown = 0;
    for (HELE child : children) {
        const Element* c = elementOf(child);
        if (!c || !c->visible) continue;
        ++shown;
        if (modeOf(*c, along) == XC_LAYOUT_SIZE_FILL) ++fills;
        taken += wantedSize(*c, along);
    }
    int room = span - taken - settings.space * std::max(shown - 1, 0);
    int share = fills ? std::max(room, 0) / fills : 0, extra = fills ? std::max(room, 0) % fills : 0;
    int cursor = startOf(box, along) + (fills ? 0 : alignedOffset(alignOf(settings, along), room));
    for (HELE child : children) {
        Element* c = elementOf(child);
        if (!c) continue;
        bool fillsAlong = modeOf(*c, along) == XC_LAYOUT_SIZE_FILL;
        int size = wantedSize(*c, along);
        if (fillsAlong && c->visible) size += share + (extra-- > 0 ? 1 : 0);
        int across = sizeAcross(*c, along, breadth);
        int acrossAt = startOf(box, !along) + alignedOffset(alignOf(settings, !along), breadth - across);
        place(*c, along ? RECT{cursor, acrossAt, cursor + size, acrossAt + across}
                        : RECT{acrossAt, cursor, acrossAt + across, cursor + size});
        if (c->visible) cursor += size + settings.space;  // a hidden child takes no place
    }
}

// The width a tab label asks for: its own when fixed, else its text's and its close button's.
int labelWidth(const Element& label) {
    if (label.widthMode == XC_LAYOUT_SIZE_FIXED) return label.fixedSize.cx;
    int width = textWidth(label.text) + 2 * textMargin;
    if (const Element* close = label.children.empty() ? nullptr : elementOf(label.children.front()))
        width += wantedSize(*close, true) + closeButtonMargin;
    return std::max(width, int(label.minSize.cx));
}

// The label area takes the whole bar; the labels line up in it left to right,
// a label's close button at its right end.
void layOutTabBar(TabBar& bar) {
    if (bar.children.empty()) return;
    int width = bar.rect.right - bar.rect.left, height = bar.rect.bottom - bar.rect.top;
    place(*elementOf(bar.children.front()), {0, 0, width, height});
    RECT box = {bar.border.left + bar.labelPadding.left, bar.border.top + bar.labelPadding.top,
                width - bar.border.right - bar.labelPadding.right, height - bar.border.bottom - bar.labelPadding.bottom};
    int spacing = bar.labelSpacing < 0 ? defaultLabelSpacing : bar.labelSpacing;
    std::vector<Element*> labels;
    for (HELE handle : bar.labels())
        if (Element* label = elementOf(handle); label && label->visible) labels.push_back(label);
    int count = int(labels.size());
    int tiled = count ? std::max(spanOf(box, true) - spacing * (count - 1), 0) : 0;
    int x = box.left;
    for (int i = 0; i < count; ++i) {
        Element& label = *labels[size_t(i)];
        int labelSize = bar.tile ? tiled / count + (i < tiled % count ? 1 : 0) : labelWidth(label);
        label.rect = {x, box.top, x + labelSize, box.bottom};
        if (Element* close = label.children.empty() ? nullptr : elementOf(label.children.front())) {
            int closeWidth = wantedSize(*close, true), closeHeight = wantedSize(*close, false);
            int closeTop = (box.bottom - box.top - closeHeight) / 2;
            int closeLeft = labelSize - closeWidth - closeButtonMargin;
            place(*close, {closeLeft, closeTop, closeLeft + closeWidth, closeTop + closeHeight});
        }
        x += labelSize + spacing;
    }
}

// The thumb sits at the start of the track, centred across it (or as high as the track).
void layOutSliderBar(SliderBar& bar) {
    Element* thumb = elementOf(bar.thumb);
    if (!thumb) return;
    int track = bar.rect.bottom - bar.rect.top;
    int width = wantedSize(*thumb, true);
    int height = thumb->heightMode == XC_LAYOUT_SIZE_FILL ? track : wantedSize(*thumb, false);
    int top = (track - height) / 2;
    place(*thumb, {0, top, width, top + height});
}

// Docked: a caption bar with the caption buttons at its right, its view and
// other children flowing below. Floating: the window shows the caption.
void layOutPane(Pane& pane) {
    int width = pane.rect.right - pane.rect.left;
    int caption = pane.floatingWindow ? 0 : paneCaptionHeight;
    int right = width - closeButtonMargin;
    for (HELE handle : pane.captionButtons) {
        Element* button = elementOf(handle);
        if (!button) continue;
        int width = wantedSize(*button, true), height = wantedSize(*button, false);
        int top = std::max((caption - height) / 2, 0);
        place(*button, {right - width, top, right, top + height});
        right -= width + captionButtonGap;
    }
    std::vector<HELE> rest;
    for (HELE child : pane.children)
        if (std::find(pane.captionButtons.begin(), pane.captionButtons.end(), child) == pane.captionButtons.end())
            rest.push_back(child);
    RECT box = contentBox(pane);
    box.top += caption;
    flow(rest, box, pane);
}

void layOutInside(Element& e) {
    switch (e.type) {
        case XC_TABBAR: layOutTabBar(static_cast<TabBar&>(e)); return;
        case XC_SLIDERBAR: layOutSliderBar(static_cast<SliderBar&>(e)); return;
        case XC_SCROLLBAR: layOutScrollBar(static_cast<ScrollBar&>(e)); return;
        case XC_PANE: layOutPane(static_cast<Pane&>(e)); return;
        default: flow(e.children, contentBox(e), e); return;
    }
}

void placeEmpty(HELE handle) {
    if (Element* e = elementOf(handle)) place(*e, {0, 0, 0, 0});
}

// The frame's docked groups take their sides of the body in docking order;
// a group none of whose panes is shown takes no place.
void layOutPaneGroups(HWINDOW frame, RECT& body) {
    for (PaneGroup& group : toolkit().paneGroups) {
        if (group.frame != frame) continue;
        Element* strip = elementOf(group.tabStrip);
        if (strip) strip->visible = false;  // the tab bar stands for the group's tabs
        auto shown = std::find_if(group.panes.begin(), group.panes.end(), [](HELE p) {
            auto* pane = elementAs<Pane>(p, XC_PANE);
            return pane && pane->shown;
        });
        if (shown == group.panes.end()) {
            for (HELE pane : group.panes) placeEmpty(pane);
            placeEmpty(group.tabBar);
            placeEmpty(group.tabStrip);
            continue;
        }
        const Element& first = *elementOf(*shown);
        bool across = group.dock == XC_PANE_ALIGN_LEFT || group.dock == XC_PANE_ALIGN_RIGHT;
        RECT area = takeSide(body, group.dock, across ? first.fixedSize.cx : first.fixedSize.cy, paneSplitBarSize);
        int tabsTop = std::max(area.bottom - paneTabBarHeight, area.top);
        for (HELE tabs : {group.tabStrip, group.tabBar})
            if (Element* e = elementOf(tabs)) place(*e, {area.left, tabsTop, area.right, area.bottom});
        if (elementOf(group.tabBar)) area.bottom = tabsTop;
        for (HELE pane : group.panes)  // the panes behind the front one take no place
            if (Element* e = elementOf(pane)) place(*e, pane == group.front ? area : RECT{});
    }
}

bool isGroupPart(HWINDOW frame, HELE element) {
    for (const PaneGroup& group : toolkit().paneGroups)
        if (group.frame == frame && (element == group.tabStrip || element == group.tabBar ||
                                     std::find(group.panes.begin(), group.panes.end(), element) != group.panes.end()))
            return true;
    return false;
}

void layOutChildren(WindowObject& window) {
    RECT client{};
    GetClientRect(window.hwnd, &client);
    const RECT& border = window.layoutSize;
    int width = client.right, height = client.bottom;
    RECT body = {border.left, border.top, width - border.right, height - border.bottom};
    const RECT areas[4] = {{0, 0, width, border.top},
                           {0, height - border.bottom, width, height},
                           {0, border.top, border.left, height - border.bottom},
                           {width - border.right, border.top, width, height - border.bottom}};
    for (int i = 0; i < 4; ++i)
        if (Element* e = elementOf(window.bound[i])) place(*e, areas[i]);
    if (window.type == XC_FRAMEWINDOW) layOutPaneGroups(window.handle, body);

    std::vector<HELE> flowing;
    for (HELE child : window.children) {
        Element* e = elementOf(child);
        if (!e || std::find(std::begin(window.bound), std::end(window.bound), child) != std::end(window.bound)) continue;
        if (child == window.view || child == window.floatingPane) {
            place(*e, body);
        } else if (e->type == XC_PANE) {
            if (!isGroupPart(window.handle, child)) place(*e, {0, 0, 0, 0});  // neither docked nor floating
        } else if (!isGroupPart(window.handle, child)) {
            flowing.push_back(child);
        }
    }
    static const Element windowFlow;  // top to bottom, nothing between
    flow(flowing, body, windowFlow);
}

void collectSizes(const std::vector<HELE>& elements, std::vector<std::pair<HELE, SIZE>>& sizes) {
    for (HELE handle : elements)
        if (const Element* e = elementOf(handle)) {
            sizes.push_back({handle, {e->rect.right - e->rect.left, e->rect.bottom - e->rect.top}});
            collectSizes(e->children, sizes);
        }
}

void raiseSizeEvents(const std::vector<std::pair<HELE, SIZE>>& before) {
    for (auto& [element, size] : before) {
        const Element* e = elementOf(element);
        if (e && (e->rect.right - e->rect.left != size.cx || e->rect.bottom - e->rect.top != size.cy))
            raiseEvent(element, XE_SIZE, nullptr, 0);
    }
}

}  // namespace

void layOutWindow(HWINDOW handle) {
    WindowObject* window = windowOf(handle);
    if (!window) return;
    std::vector<std::pair<HELE, SIZE>> before;
    collectSizes(window->children, before);
    layOutChildren(*window);
    raiseSizeEvents(before);
}

void layOutElement(HELE handle) {
    Element* e = elementOf(handle);
    if (!e) return;
    if (modeOf(*e, true) == XC_LAYOUT_SIZE_AUTO || modeOf(*e, false) == XC_LAYOUT_SIZE_AUTO) {
        layOutAround(handle);
        return;
    }
    std::vector<std::pair<HELE, SIZE>> before;
    collectSizes(e->children, before);
    layOutInside(*e);
    raiseSizeEvents(before);
}

void layOutAround(HXCGUI handle) {
    if (HWINDOW window = windowOf(handle) ? handle : windowOfElement(handle)) {
        layOutWindow(window);
    } else if (Element* e = elementOf(handle)) {
        while (Element* parent = elementOf(e->parent)) e = parent;
        layOutInside(*e);
    }
}

void setLayoutDefaults(Element& e) {
    e.fixedSize = {e.rect.right - e.rect.left, e.rect.bottom - e.rect.top};
    if (e.type == XC_TOOLBAR || e.type == XC_MENUBAR) {
        e.horizontalFlow = true;
        e.alignV = LayoutAlign::Centre;
    }
}

int textWidth(const WString& text) {
    int width = 0;
    for (WCHAR c : text) width += c < 0x80 ? 7 : 12;
    return width;
}

TOOLKIT_API bool shownInWindow(HXCGUI handle) {
    for (Element* e = elementOf(handle); e; e = elementOf(e->parent)) {
        if (!e->visible) return false;
        if (auto* pane = elementAs<Pane>(e->handle, XC_PANE)) {
            if (!pane->shown) return false;
            if (pane->floatingWindow) continue;
            PaneGroup* group = groupOf(pane->handle);
            if (!group || group->front != pane->handle) return false;
        }
    }
    return elementOf(handle) != nullptr;
}

}  // namespace trvsim::xc
