#include "host_keys.h"

void sendKeyToHostWindow(HWND window, WPARAM key, int kind, int flag, int systemFlag) {
    UINT message;
    if (kind == 1 || flag == 0)
        message = WM_CHAR;
    else if (kind == 2 || kind == 3 || kind == 5)
        message = systemFlag ? WM_SYSKEYDOWN : WM_KEYDOWN;
    else if (kind == 4)
        message = systemFlag ? WM_SYSKEYUP : WM_KEYUP;
    else
        return;
    SendMessageA(window, message, key, 0);
}
