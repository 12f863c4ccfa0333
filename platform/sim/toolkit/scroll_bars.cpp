// Scroll bars of the toolkit stand-in: a range and a position within it. A
// move of the position, whoever makes it, raises event 56 with the new one.
#include <algorithm>

#include "toolkit_internal.h"

using namespace trvsim;
using namespace trvsim::xc;

// A range below 0 is taken as 0; a position past the new range moves back
// to its end without an event.
SIMAPI void WINAPI XSBar_SetRange(HELE scrollBar, int range) {
    ScrollBar* bar = elementAs<ScrollBar>(scrollBar, XC_SCROLLBAR);
    if (!bar) return;
    bar->range = std::max(range, 0);
    bar->position = std::min(bar->position, bar->range);
}

// Moves to the position, kept within 0 and the range; TRUE when the bar moved.
SIMAPI BOOL WINAPI XSBar_ScrollPos(HELE scrollBar, int position) {
    ScrollBar* bar = elementAs<ScrollBar>(scrollBar, XC_SCROLLBAR);
    if (!bar) return FALSE;
    int target = std::clamp(position, 0, bar->range);
    if (target == bar->position) return FALSE;
    bar->position = target;
    raiseEvent(scrollBar, XE_SBAR_SCROLL, nullptr, target);
    return TRUE;
}
