// Push buttons: a press (WM_LBUTTONDOWN) pushes the button, and its release
// (WM_LBUTTONUP) over the button, after a press, tells the parent that it
// was clicked (BN_CLICKED), as Windows' buttons do. Their other messages
// are not simulated.
#include "controls.h"

namespace trvsim {

namespace {

struct ButtonState : ControlState {
    bool pushed = false;
};

bool setPushed(HWND window, bool pushed) {
    return withControl<ButtonState>(window, false, [&](Window&, ButtonState& button) {
        bool was = button.pushed;
        button.pushed = pushed;
        return was;
    });
}

bool insideClient(HWND window, LPARAM point) {
    RECT client{};
    GetClientRect(window, &client);
    int x = short(LOWORD(point)), y = short(HIWORD(point));
    return x >= client.left && x < client.right && y >= client.top && y < client.bottom;
}

LRESULT CALLBACK buttonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: setPushed(window, true); return 0;
        case WM_LBUTTONUP:
            if (setPushed(window, false) && insideClient(window, lParam)) commandParent(window, BN_CLICKED);
            return 0;
        case BM_GETSTATE:
            return withControl<ButtonState>(window, LRESULT(0),
                                            [](Window&, ButtonState& button) { return button.pushed ? BST_PUSHED : 0; });
    }
    if (inRanges(message, {{0x00F0, 0x00F8}})) controlNotSimulated("Button", message);
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

void registerButtonClass() { registerWindowClass("Button", buttonProcedure); }

}  // namespace trvsim
