#include "component_box.h"

#include "host_interception.h"

LRESULT CALLBACK componentButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    // The group view acts on the button's messages here, before the button does.
    auto previous = reinterpret_cast<WNDPROC>(componentButtonProcs.get(INT_PTR(button)));
    if (!previous) return DefWindowProcA(button, message, wParam, lParam);
    return CallWindowProcA(previous, button, message, wParam, lParam);
}
