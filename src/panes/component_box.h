// The host's component box: its group buttons, subclassed as the host makes
// them.
#pragma once

#include <windows.h>

// Procedure of a host component group button; the creation filter puts it
// on every button made under the host's right dock bar. Every message goes
// on to the button's own procedure.
LRESULT CALLBACK componentButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam);
