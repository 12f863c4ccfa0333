#include "component_box.h"

#include "host_interception.h"

LRESULT CALLBACK componentButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    return callPreviousProc(componentButtonProcs, button, message, wParam, lParam);
}
