#include "property_host_form.h"

#include <xcgui.h>

#include "ide_window_map.h"
#include "shell_handles.h"
#include "toolkit_text.h"

namespace {

const char* const formClass = "TarvolinPropertyHostForm";

// Where the property list stood before the form took it.
HWND propertyListHome = nullptr;
RECT propertyListPlace{};

HINSTANCE ownModule() {
    HMODULE self = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&createPropertyHostForm), &self);
    return self;
}

void clearBits(HWND window, int index, LONG bits) { SetWindowLongA(window, index, GetWindowLongA(window, index) & ~bits); }

void onCreated(HWND form) {
    PropertyHostForm = form;
    SetWindowLongA(form, GWL_EXSTYLE, GetWindowLongA(form, GWL_EXSTYLE) | WS_EX_LAYERED);
    SetLayeredWindowAttributes(form, 0, 0, LWA_COLORKEY);
    if (HWND list = ideWindows->propertyList(); list && GetParent(list) != form) {
        propertyListHome = GetParent(list);
        RECT screen{};
        POINT origin{0, 0};
        GetWindowRect(list, &screen);
        ClientToScreen(propertyListHome, &origin);
        propertyListPlace = {screen.left - origin.x, screen.top - origin.y, screen.right - origin.x,
                             screen.bottom - origin.y};
        SetParent(list, form);
        ShowWindow(list, SW_HIDE);
        ShowWindowAsync(list, SW_HIDE);
        clearBits(list, GWL_STYLE, WS_BORDER);
        clearBits(list, GWL_EXSTYLE, WS_EX_CLIENTEDGE);
    }
    HELE layout = elementNamed("CtrlProLayout");
    // A window taken into another is its child: the style says so before it moves.
    SetWindowLongA(form, GWL_STYLE, (GetWindowLongA(form, GWL_STYLE) & ~WS_POPUP) | WS_CHILD);
    SetParent(form, XEle_GetHWND(layout));
    RECT place{0, 0, XEle_GetWidth(layout), XEle_GetHeight(layout)};
    XEle_RectClientToWndClient(layout, &place);
    MoveWindow(form, place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
}

void onSizeChanged(HWND form) {
    RECT client{};
    GetClientRect(form, &client);
    if (HWND list = ideWindows->propertyList()) MoveWindow(list, 0, 0, client.right, client.bottom, TRUE);
}

LRESULT CALLBACK formProcedure(HWND form, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) onCreated(form);
    if (message == WM_SIZE) onSizeChanged(form);
    return DefWindowProcA(form, message, wParam, lParam);
}

}  // namespace

void createPropertyHostForm() {
    if (PropertyHostForm) return;
    WNDCLASSA cls{};
    cls.lpfnWndProc = formProcedure;
    cls.hInstance = ownModule();
    cls.lpszClassName = formClass;
    RegisterClassA(&cls);  // once per process: later calls fail and keep it
    CreateWindowExA(0, formClass, "窗口", WS_POPUP | WS_CLIPCHILDREN, 50, 50, 493, 299, nullptr, nullptr,
                    cls.hInstance, nullptr);
}

void releasePropertyHostForm() {
    if (!PropertyHostForm) return;
    HWND list = ideWindows->propertyList();
    if (list && propertyListHome && IsWindow(propertyListHome)) {
        SetParent(list, propertyListHome);
        MoveWindow(list, propertyListPlace.left, propertyListPlace.top, propertyListPlace.right - propertyListPlace.left,
                   propertyListPlace.bottom - propertyListPlace.top, TRUE);
        ShowWindow(list, SW_SHOW);
    }
    DestroyWindow(PropertyHostForm);
    PropertyHostForm = nullptr;
    propertyListHome = nullptr;
}

void unregisterPropertyHostForm() { UnregisterClassA(formClass, ownModule()); }
