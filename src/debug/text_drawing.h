// Replacement of TextOutA: two kinds of text the host paints get colours of
// their own, the host's tip window and "' // TODO:" comments.
#pragma once

#include <windows.h>

BOOL WINAPI hookedTextOutA(HDC dc, int x, int y, LPCSTR text, int count);
