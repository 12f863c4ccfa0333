// The input method calls the plug-in makes: placing the candidate and
// composition windows of a window's input context.
#pragma once

#include <windows.h>

struct HIMC__;
typedef struct HIMC__* HIMC;
#define CFS_EXCLUDE 0x0080
struct CANDIDATEFORM {
    DWORD dwIndex;
    DWORD dwStyle;
    POINT ptCurrentPos;
    RECT rcArea;
};
struct COMPOSITIONFORM {
    DWORD dwStyle;
    POINT ptCurrentPos;
    RECT rcArea;
};
SIMAPI HIMC WINAPI ImmGetContext(HWND window);
SIMAPI BOOL WINAPI ImmReleaseContext(HWND window, HIMC context);
SIMAPI BOOL WINAPI ImmSetCandidateWindow(HIMC context, CANDIDATEFORM* form);
SIMAPI BOOL WINAPI ImmSetCompositionWindow(HIMC context, COMPOSITIONFORM* form);
