// The scroll bar control: its range, page and position, set and read with
// SCROLLINFO records. Its range starts empty (0 to 0), as a new control's
// does; the position always lies within the range less the page.
#include <algorithm>

#include "controls.h"

namespace trvsim {

namespace {

const char* const ScrollBarClass = "ScrollBar";

struct ScrollBarState : ControlState {
    int minimum = 0, maximum = 0;
    UINT page = 0;
    int position = 0;
};

// The highest position the page leaves room for.
int highestPosition(const ScrollBarState& bar) { return bar.maximum - std::max(int(bar.page) - 1, 0); }

LRESULT setScrollInfo(ScrollBarState& bar, const SCROLLINFO* info) {
    if (!info) return 0;
    if (info->fMask & SIF_RANGE) {
        // A reversed or too wide range becomes empty.
        bool valid = info->nMin <= info->nMax && UINT(info->nMax - info->nMin) < 0x80000000u;
        bar.minimum = valid ? info->nMin : 0;
        bar.maximum = valid ? info->nMax : 0;
    }
    if (info->fMask & SIF_PAGE) bar.page = info->nPage;
    bar.page = std::min(bar.page, UINT(bar.maximum - bar.minimum + 1));
    if (info->fMask & SIF_POS) bar.position = info->nPos;
    bar.position = std::max(bar.minimum, std::min(bar.position, highestPosition(bar)));
    return bar.position;
}

LRESULT getScrollInfo(const ScrollBarState& bar, SCROLLINFO* info) {
    if (!info || !(info->fMask & SIF_ALL)) return FALSE;
    if (info->fMask & SIF_RANGE) {
        info->nMin = bar.minimum;
        info->nMax = bar.maximum;
    }
    if (info->fMask & SIF_PAGE) info->nPage = bar.page;
    if (info->fMask & SIF_POS) info->nPos = bar.position;
    if (info->fMask & SIF_TRACKPOS) info->nTrackPos = bar.position;  // nobody drags the sim's bars
    return TRUE;
}

LRESULT CALLBACK scrollBarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!inRanges(message, {{SBM_SETPOS, SBM_GETSCROLLBARINFO}})) return DefWindowProcA(window, message, wParam, lParam);
    return withControl<ScrollBarState>(window, LRESULT(0), [&](Window&, ScrollBarState& bar) -> LRESULT {
        switch (message) {
            case SBM_SETSCROLLINFO: return setScrollInfo(bar, reinterpret_cast<const SCROLLINFO*>(lParam));
            case SBM_GETSCROLLINFO: return getScrollInfo(bar, reinterpret_cast<SCROLLINFO*>(lParam));
            case SBM_GETPOS: return bar.position;
        }
        controlNotSimulated(ScrollBarClass, message);
    });
}

}  // namespace

void registerScrollBarClass() { registerWindowClass(ScrollBarClass, scrollBarProcedure); }

}  // namespace trvsim

using namespace trvsim;

// user32: a scroll bar control's own information, through its messages.
SIMAPI int WINAPI SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw) {
    if (bar != SB_CTL) notSimulated("SetScrollInfo (the scroll bars of a window)");
    return int(sendInternal(window, SBM_SETSCROLLINFO, WPARAM(redraw), reinterpret_cast<LPARAM>(info)));
}

SIMAPI BOOL WINAPI GetScrollInfo(HWND window, int bar, LPSCROLLINFO info) {
    if (bar != SB_CTL) notSimulated("GetScrollInfo (the scroll bars of a window)");
    return BOOL(sendInternal(window, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
}
