// Tab bars of the toolkit stand-in: labels that are radio buttons, one of
// them checked, each with an optional close button of its own.
#include <algorithm>

#include "toolkit_internal.h"

namespace trvsim::xc {

namespace {

TabBar* tabBarOf(HELE handle) { return elementAs<TabBar>(handle, XC_TABBAR); }

HELE labelAt(const TabBar& bar, int index) {
    std::vector<HELE> labels = bar.labels();
    return index >= 0 && size_t(index) < labels.size() ? labels[size_t(index)] : nullptr;
}

int indexOf(const TabBar& bar, HELE label) {
    std::vector<HELE> labels = bar.labels();
    auto at = std::find(labels.begin(), labels.end(), label);
    return at == labels.end() ? -1 : int(at - labels.begin());
}

HELE closeButtonOf(HELE label) {
    Element* e = elementOf(label);
    return e && !e->children.empty() ? e->children.front() : nullptr;
}

}  // namespace

TabBar* makeTabBar(int x, int y, int width, int height, HXCGUI parent) {
    TabBar* bar = makeElement<TabBar>(XC_TABBAR, x, y, width, height, parent);
    makeElement<Element>(XC_ELE, 0, 0, width, height, bar->handle);  // the label area
    return bar;
}

HELE addTabLabel(TabBar& bar, const WString& text) {
    Button* label = makeElement<Button>(XC_BUTTON, 0, 0, 80, bar.rect.bottom - bar.rect.top, bar.handle);
    label->text = text;
    label->buttonType = XC_BUTTON_TYPE_RADIO;
    label->widthMode = XC_LAYOUT_SIZE_AUTO;  // as wide as its text
    label->heightMode = XC_LAYOUT_SIZE_FILL;
    if (bar.closeEnabled) makeElement<Button>(XC_BUTTON, 60, 4, 16, 16, label->handle);
    return label->handle;
}

void selectTabLabel(TabBar& bar, int index) {
    HELE chosen = labelAt(bar, index);
    if (!chosen || XBtn_IsCheck(chosen)) return;
    for (HELE label : bar.labels())
        if (label != chosen && XBtn_IsCheck(label)) XBtn_SetCheck(label, FALSE);
    XBtn_SetCheck(chosen, TRUE);
}

// A press on the close button: the bar tells its handlers, then drops the label.
TOOLKIT_API void userCloseTabLabel(HELE tabBar, int index) {
    TabBar* bar = tabBarOf(tabBar);
    HELE close = bar ? closeButtonOf(labelAt(*bar, index)) : nullptr;
    Element* button = elementOf(close);
    if (!button || !button->enabled || !button->visible) return;
    if (raiseEvent(tabBar, XE_TABBAR_DELETE, nullptr, index)) return;
    if ((bar = tabBarOf(tabBar))) XTabBar_DeleteLabel(tabBar, indexOf(*bar, labelAt(*bar, index)));
}

// A click on a tab bar's label selects it; one on a label's close button
// closes the label and is consumed.
bool clickTabBarPart(HELE button) {
    Element* e = elementOf(button);
    if (!e) return false;
    if (TabBar* bar = tabBarOf(e->parent)) {
        selectTabLabel(*bar, indexOf(*bar, button));
        return false;
    }
    Element* label = elementOf(e->parent);
    if (TabBar* bar = label ? tabBarOf(label->parent) : nullptr; bar && closeButtonOf(label->handle) == button) {
        userCloseTabLabel(bar->handle, indexOf(*bar, label->handle));
        return true;
    }
    return false;
}

}  // namespace trvsim::xc

using namespace trvsim;
using namespace trvsim::xc;

TOOLKIT_API void WINAPI XTabBar_EnableTile(HELE tabBar, BOOL tile) {
    if (TabBar* t = tabBarOf(tabBar)) {
        t->tile = tile;
        layOutAround(tabBar);
    }
}

TOOLKIT_API void WINAPI XTabBar_SetLabelSpacing(HELE tabBar, int spacing) {
    if (TabBar* t = tabBarOf(tabBar)) {
        t->labelSpacing = spacing;
        layOutAround(tabBar);
    }
}

TOOLKIT_API void WINAPI XTabBar_SetPadding(HELE tabBar, int left, int top, int right, int bottom) {
    if (TabBar* t = tabBarOf(tabBar)) {
        t->labelPadding = {left, top, right, bottom};
        layOutAround(tabBar);
    }
}

TOOLKIT_API void WINAPI XTabBar_EnableClose(HELE tabBar, BOOL enable) {
    if (TabBar* t = tabBarOf(tabBar)) t->closeEnabled = enable;
}

TOOLKIT_API int WINAPI XTabBar_AddLabel(HELE tabBar, const WCHAR* text) {
    TabBar* t = tabBarOf(tabBar);
    if (!t) return -1;
    HELE label = addTabLabel(*t, textOf(text));
    layOutAround(tabBar);
    return indexOf(*t, label);
}

TOOLKIT_API int WINAPI XTabBar_GetLabelCount(HELE tabBar) {
    TabBar* t = tabBarOf(tabBar);
    return t ? int(t->labels().size()) : 0;
}

TOOLKIT_API HELE WINAPI XTabBar_GetLabel(HELE tabBar, int index) {
    TabBar* t = tabBarOf(tabBar);
    return t ? labelAt(*t, index) : nullptr;
}

TOOLKIT_API HELE WINAPI XTabBar_GetLabelClose(HELE tabBar, int index) {
    TabBar* t = tabBarOf(tabBar);
    return t ? closeButtonOf(labelAt(*t, index)) : nullptr;
}

TOOLKIT_API int WINAPI XTabBar_GetindexByEle(HELE tabBar, HELE label) {
    TabBar* t = tabBarOf(tabBar);
    return t ? indexOf(*t, label) : -1;
}

TOOLKIT_API int WINAPI XTabBar_GetSelect(HELE tabBar) {
    TabBar* t = tabBarOf(tabBar);
    if (!t) return -1;
    std::vector<HELE> labels = t->labels();
    auto at = std::find_if(labels.begin(), labels.end(), [](HELE label) { return XBtn_IsCheck(label); });
    return at == labels.end() ? -1 : int(at - labels.begin());
}

TOOLKIT_API void WINAPI XTabBar_SetSelect(HELE tabBar, int index) {
    if (TabBar* t = tabBarOf(tabBar)) selectTabLabel(*t, index);
}

TOOLKIT_API BOOL WINAPI XTabBar_DeleteLabel(HELE tabBar, int index) {
    TabBar* t = tabBarOf(tabBar);
    HELE label = t ? labelAt(*t, index) : nullptr;
    if (!label) return FALSE;
    destroyElement(label);
    layOutAround(tabBar);
    return TRUE;
}
