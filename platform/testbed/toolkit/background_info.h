// Background-info strings read as drawing: the items a string describes,
// where each stands in its element, its colours, and which items an element
// draws in its current state. Our reading of the codes, in one place:
//
//   {99:1.9.9;ITEM;ITEM;...;98:STATES;}   header, items separated by ";", closing "}"
//   5:PROPERTIES                          a shape: a rectangle, filled and/or bordered
//   3:PROPERTIES                          an image of the resource file
//   98:KEY(i,j,...)KEY(...)...            the state table: while the element's state holds
//                                         every bit of KEY, it draws items i, j ... in that
//                                         order (items counted from 0)
//
//   Properties of items, each CODE(VALUE):
//   2(N)        anchors: 1 left, 2 top, 4 right, 8 bottom, 32 centred vertically
//   3(l,t,r,b)  for an anchored side, the inset from it; where only one side of a pair is
//               anchored, the value on the other side is the item's size that way; centred
//               vertically, the item is t high, centred in the element's caption band (a
//               docked pane's caption bar, a window's top layout band, else the element), and b
//               is not used
//   4(@NAME)    the image, a name of the resource file
//   20(0|1)     fill on; 21(5) its colour by name in 25(@NAME), or 21(3) as a number in
//               22(N) with the alpha 23(A)
//   10(0|1)     border on, 7(W) its width (inside the item), 11(5) its colour by name in
//               15(@NAME), or 11(3) as a number in 12(N) with the alpha 13(A)
//   26(0), 16(0) always 0 in our strings; another value is not read
//   A colour number is a signed 32-bit 0xAABBGGRR: a COLORREF with an alpha byte on top.
//
//   An image stands at its own size: along a side where its item is larger it repeats
//   from the item's start, along one where the item is smaller it is centred and cut.
//
//   States (or-ed): 16 the pointer is not over it, 32 over it, 64 pressed; 128 checked,
//   256 not checked (buttons only); 0x40000000 | 128 the caption of the active pane,
//   0x80000000 | 128 of an inactive one; 4 the window is the foreground window, 8 it is
//   not. The entry with the most of the element's bits wins; on a tie, the first.
//   What each kind is in (stateOf): a window 16 and 4 or 8; a pane 16 and its caption
//   state (active for the pane that has the focus, inactive for the others); a menu bar button 64
//   while its menu is open, 32 while pointed at, 16 otherwise; any other button 16, or 32
//   while the pointer is over it, and 128 or 256; any other element 16.
//
// A code outside this reading fails: reading returns an error that names it.
#pragma once

#include <string>
#include <vector>

#include "toolkit_state.h"

namespace trvsim::xc {

// A colour of an item: by resource name (kind 5), or as a number with its
// alpha (kind 3).
struct BkColour {
    int kind = 0;
    WString name;
    COLORREF value = 0;
    BYTE alpha = 255;
};

struct BkItem {
    enum class Kind { Shape, Image } kind = Kind::Shape;
    int anchors = 0;
    RECT insets{};  // 3(l,t,r,b)
    bool fill = false;
    BkColour fillColour;
    bool border = false;
    int borderWidth = 0;
    BkColour borderColour;
    WString image;  // resource name, for images
};

struct BkState {
    DWORD key = 0;
    std::vector<int> items;
};

struct BackgroundInfo {
    std::vector<BkItem> items;
    std::vector<BkState> states;
};

// Reads a background-info string; on failure false, with `error` naming the code.
bool readBackgroundInfo(const WString& text, BackgroundInfo& info, std::string& error);

enum : DWORD {
    BK_STATE_WINDOW_ACTIVE = 4,
    BK_STATE_WINDOW_INACTIVE = 8,
    BK_STATE_LEAVE = 16,
    BK_STATE_STAY = 32,
    BK_STATE_DOWN = 64,
    BK_STATE_CHECK = 128,
    BK_STATE_NO_CHECK = 256,
    BK_STATE_PANE_ACTIVE = 0x40000000,
    BK_STATE_PANE_INACTIVE = 0x80000000,
};

// The state an element or window is in now (see above).
DWORD stateOf(const Object& object);
// The entry of the state table drawn in `state`, or nullptr when none holds.
const BkState* stateEntry(const BackgroundInfo& info, DWORD state);

// The band items centred vertically are centred in: a docked pane's caption
// bar, a window's top layout band, or the whole area.
RECT captionBandOf(const Object& object, const RECT& area);

// Where an item stands, given the element's rectangle and its caption band
// (for items centred vertically).
RECT itemRect(const BkItem& item, const RECT& area, const RECT& captionBand);

// A colour resolved against the loaded resource files; false with `error`
// when the name is not there.
bool resolveColour(const BkColour& colour, COLORREF& rgb, BYTE& alpha, std::string& error);

// One item ready to draw: its rectangle and resolved colours or image file.
struct DrawnItem {
    BkItem::Kind kind = BkItem::Kind::Shape;
    RECT rect{};
    bool fill = false;
    COLORREF fillColour = 0;
    BYTE fillAlpha = 255;
    bool border = false;
    int borderWidth = 0;
    COLORREF borderColour = 0;
    BYTE borderAlpha = 255;
    std::string imageFile;  // host path
};

// The items an element or window with a background-info string draws now,
// in order, in its rectangle `area` (window client coordinates). True with nothing
// when it has no string; false with `error` when the string cannot be read
// or names what the resource files lack.
bool currentLook(const Object& object, const RECT& area, std::vector<DrawnItem>& items, std::string& error);

// A short text of an element's or window's current look: its state and the
// colours it draws, e.g. "state 272: fill #1E1E1E; fill #007ACC border #3F3F46";
// "no look" without a string, "unreadable look: ..." when it cannot be read.
TOOLKIT_API std::string describeLook(HXCGUI handle);

}  // namespace trvsim::xc
