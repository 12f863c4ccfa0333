// The host's component box: its group buttons, subclassed as the host makes
// them, and the view that mirrors the groups and their components.
#pragma once

#include <windows.h>

// Procedure of a host component group button; the creation filter puts it
// on every button made under the host's right dock bar.
LRESULT CALLBACK componentButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam);
