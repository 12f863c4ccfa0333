// Drawing surfaces of the toolkit stand-in: what a drawing event's handlers
// draw is recorded, in order, for the snapshot and tests to read.
#include "toolkit_internal.h"

namespace trvsim::xc {

namespace {

DrawSurface* surfaceOf(HDRAW draw) {
    auto* surface = dynamic_cast<DrawSurface*>(objectOf(draw));
    if (!surface) fail("XDraw_ call outside a drawing event");
    return surface;
}

void record(HDRAW draw, Drawn::Kind kind, std::vector<POINT> points, HIMAGE image = nullptr, WString text = {}) {
    DrawSurface* surface = surfaceOf(draw);
    surface->drawn.push_back({kind, std::move(points), surface->brush, image, std::move(text), surface->align});
}

std::vector<POINT> corners(const RECT* rect) {
    if (!rect) fail("XDraw_ call without a rectangle");
    return {{rect->left, rect->top}, {rect->right, rect->bottom}};
}

}  // namespace

}  // namespace trvsim::xc

using namespace trvsim;
using namespace trvsim::xc;

TOOLKIT_API void WINAPI XDraw_SetBrushColor(HDRAW draw, COLORREF colour, BYTE) { surfaceOf(draw)->brush = colour; }

TOOLKIT_API void WINAPI XDraw_SetTextAlign(HDRAW draw, int align) { surfaceOf(draw)->align = align; }

TOOLKIT_API void WINAPI XDraw_FillRect(HDRAW draw, RECT* rect) { record(draw, Drawn::Kind::Fill, corners(rect)); }

TOOLKIT_API void WINAPI XDraw_DrawLine(HDRAW draw, int x1, int y1, int x2, int y2) {
    record(draw, Drawn::Kind::Line, {{x1, y1}, {x2, y2}});
}

TOOLKIT_API void WINAPI XDraw_FillPolygon(HDRAW draw, POINT* points, int count) {
    if (!points || count < 3) fail("XDraw_FillPolygon with fewer than three corners");
    record(draw, Drawn::Kind::Polygon, std::vector<POINT>(points, points + count));
}

TOOLKIT_API void WINAPI XDraw_Image(HDRAW draw, HIMAGE image, int x, int y) {
    if (!dynamic_cast<Image*>(objectOf(image))) fail("XDraw_Image with a handle that is not an image");
    record(draw, Drawn::Kind::Image, {{x, y}}, image);
}

// A length of -1 draws the text up to its end.
TOOLKIT_API void WINAPI XDraw_DrawText(HDRAW draw, const WCHAR* text, int length, RECT* rect) {
    WString whole = textOf(text);
    record(draw, Drawn::Kind::Text, corners(rect), nullptr, length < 0 ? whole : whole.substr(0, size_t(length)));
}

TOOLKIT_API int WINAPI XImage_GetWidth(HIMAGE image) {
    auto* i = dynamic_cast<Image*>(objectOf(image));
    return i ? i->width : 0;
}

TOOLKIT_API int WINAPI XImage_GetHeight(HIMAGE image) {
    auto* i = dynamic_cast<Image*>(objectOf(image));
    return i ? i->height : 0;
}
