// The host's drawing and window creation: the calls the host makes to the
// system functions the plug-in redirects.
#include "sim_ide.h"

namespace trvsim {

namespace {

LRESULT CALLBACK tipWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

HWND SimIde::tipWindow() {
    if (IsWindow(tip_)) return tip_;
    registerHostWindowClass("ETipWindow", tipWindowProcedure);
    tip_ = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "ETipWindow", "CTipWnd", WS_POPUP | WS_VISIBLE, 300, 300,
                           240, 40, main_, nullptr, nullptr, nullptr);
    return tip_;
}

BOOL SimIde::paintText(HWND window, COLORREF background, COLORREF colour, int x, int y, const std::string& textGbk) {
    HDC dc = GetDC(window);
    SetBkColor(dc, background);
    SetTextColor(dc, colour);
    BOOL drawn = TextOutA(dc, x, y, textGbk.c_str(), int(textGbk.size()));
    ReleaseDC(window, dc);
    return drawn;
}

HBITMAP SimIde::loadBitmap(int resource) {
    HBITMAP bitmap = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(resource));
    loadedBitmaps_.push_back({resource, bitmap});
    return bitmap;
}

HWND SimIde::createWindow(const std::string& className, int width, int height, int id, HWND parent) {
    DWORD style = WS_VISIBLE | (parent ? WS_CHILD : WS_POPUP);
    HWND window = CreateWindowExA(0, className.c_str(), "", style, 0, 0, width, height, parent,
                                  reinterpret_cast<HMENU>(INT_PTR(id)), nullptr, nullptr);
    createdWindows_.push_back({className, width, height, id, window});
    return window;
}

COLORREF SimIde::askSysColour(int index) {
    COLORREF colour = GetSysColor(index);
    systemAnswers_.push_back({"GetSysColor(" + std::to_string(index) + ")", TRUE, colour, {}, {}});
    return colour;
}

BOOL SimIde::askClientRect(HWND window, const std::string& windowName) {
    RECT rect{};
    BOOL result = GetClientRect(window, &rect);
    WINDOWINFO info{};
    info.cbSize = sizeof info;
    GetWindowInfo(window, &info);
    SIZE client{info.rcClient.right - info.rcClient.left, info.rcClient.bottom - info.rcClient.top};
    systemAnswers_.push_back({"GetClientRect(" + windowName + ")", result, 0, rect, client});
    return result;
}

int SimIde::setScrollInfo(HWND scrollBar, UINT mask, int minimum, int maximum, UINT page, int position) {
    SCROLLINFO info{sizeof(SCROLLINFO), mask, minimum, maximum, page, position, 0};
    return SetScrollInfo(scrollBar, SB_CTL, &info, TRUE);
}

}  // namespace trvsim
