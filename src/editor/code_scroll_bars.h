// The themed scroll bars beside the code area, kept in step with the native
// scroll bars of the host's code pages, and the user's use of them turned
// into scroll messages to the active page's code editor.
#pragma once

#include <windows.h>

// 1 while the left button is down on the vertical (horizontal) toolkit bar
// or on its slider: only then do its moves scroll the editor.
extern LONG vDragging;
extern LONG hDragging;

// Sizes the two bars' places, shapes their sliders and registers their events.
void buildCodeScrollBars();

// Procedures of the host's native scroll bars: 59904 (horizontal) and 59920
// (vertical). What the host sets on them reaches the toolkit bars
// "codeScrollBarH" and "codeScrollBarV"; every message then goes on to the
// bar's own procedure.
LRESULT CALLBACK hScrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK vScrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
