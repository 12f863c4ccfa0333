// Layout of the toolkit stand-in: every element's rectangle in its window,
// computed again whenever something that decides it changes.
//
// A window's client area, less its layout border sizes (XWnd_SetLayoutSize),
// is its body; the elements bound to its four border areas fill them (top
// and bottom the whole width, left and right between them). In a frame
// window the docked pane groups then take their side of the body in the order
// they were docked (left and right groups their first shown pane's width,
// top and bottom groups its height, a split bar apart from the rest) and the
// central view fills what is left. A group's front pane takes its place (the
// others none): its tab bar runs along the bottom when it has two panes or
// more, and the pane shows a caption bar at its top with its caption buttons
// at the right. A floating
// pane fills its window's body. Every other child of a window flows top to
// bottom through the body.
//
// Inside an element, within its border and padding, the children docked to
// one of its sides take their places there first, in order; the others flow
// in its direction (top to bottom unless it flows horizontally) through what
// remains, `space` apart. Each child is fixed (its own size), fits its content
// (auto) or fills: the fill children share what the others leave on the
// flow's axis, and take the whole breadth across it. Children that leave room
// sit where the element's alignment on that axis puts them. Hidden children
// take no place. Tool bars and menu bars flow left to right, centred across;
// tab bars line their labels up left to right, each as wide as its text (or
// all alike when tiled); a scroll bar puts its buttons at its ends and its
// slider on the track between them (see scroll_bars.cpp).
#pragma once

#include "toolkit_state.h"

namespace trvsim::xc {

constexpr int paneCaptionHeight = 24;   // a docked pane's caption bar
constexpr int paneTabBarHeight = 24;    // a pane group's tab bar
constexpr int paneSplitBarSize = 4;     // between a docked group and the rest of the frame

// Lays out everything in the window again; then each element whose size
// changed gets event XE_SIZE.
void layOutWindow(HWINDOW window);
// Lays out what the element holds, in its rectangle; the whole window when
// the element's own size hangs on its content.
void layOutElement(HELE handle);
// Lays out the window that `handle` (an element or a window) lies in; an
// element outside any window has its own children laid out in its rectangle.
void layOutAround(HXCGUI handle);

// The sizing and flow an element of the type starts with.
void setLayoutDefaults(Element& element);

// The width a text takes in the toolkit's default font.
int textWidth(const WString& text);

}  // namespace trvsim::xc
