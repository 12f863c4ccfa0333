#include "text_drawing.h"

#include <cstring>

#include "host/hook_engine.h"

BOOL WINAPI hookedTextOutA(HDC dc, int x, int y, LPCSTR text, int count) {
    HWND window = WindowFromDC(dc);
    char title[256] = "";
    GetWindowTextA(window, title, sizeof title);
    if (std::strcmp(title, "CTipWnd") == 0) {
        SetClassLongA(window, GCL_STYLE, LONG(GetClassLongA(window, GCL_STYLE) | CS_DROPSHADOW));
        COLORREF current = GetTextColor(dc);
        if (current == RGB(0, 0, 0))
            SetTextColor(dc, RGB(200, 200, 200));
        else if (current == RGB(255, 0, 0))
            SetTextColor(dc, RGB(228, 20, 0));
    } else if (count >= 1 && text && std::strncmp(text, "' // TODO:", 10) == 0) {
        // The text is read up to its terminator, but never past the 10 bytes compared.
        SetBkColor(dc, RGB(45, 71, 101));
        SetTextColor(dc, RGB(189, 99, 197));
    }
    auto real = apiHooks->textOutA.original<decltype(&TextOutA)>();
    return real(dc, x, y, text, count);
}
