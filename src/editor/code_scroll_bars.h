// The themed scroll bars beside the code area, kept in step with the native
// scroll bars of the host's code pages.
#pragma once

#include <windows.h>

// Procedures of the host's native scroll bars: 59904 (horizontal) and 59920
// (vertical). What the host sets on them reaches the toolkit bars
// "codeScrollBarH" and "codeScrollBarV"; every message then goes on to the
// bar's own procedure.
LRESULT CALLBACK hScrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK vScrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
