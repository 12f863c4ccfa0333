// Key presses sent to the host's own windows, as the host would get them.
#pragma once

#include <windows.h>

// Sends `key` to the window: WM_CHAR for kind 1 or a zero flag; otherwise
// WM_KEYDOWN for kinds 2, 3 and 5 and WM_KEYUP for kind 4 (their WM_SYS
// forms with the system flag); any other kind sends nothing. lParam is 0.
void sendKeyToHostWindow(HWND window, WPARAM key, int kind, int flag, int systemFlag);
