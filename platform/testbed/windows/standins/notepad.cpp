// trv-notepad.exe TITLE: a Notepad of our own for the Windows test bed, a
// process apart from the IDE: a window of class "Notepad" titled TITLE with
// an edit as its first child, until it is closed.
#include <windows.h>

namespace {

LRESULT CALLBACK notepadProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR title, int) {
    WNDCLASSA cls{};
    cls.lpfnWndProc = notepadProcedure;
    cls.hInstance = instance;
    cls.lpszClassName = "Notepad";
    RegisterClassA(&cls);
    HWND frame = CreateWindowExA(0, "Notepad", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 640, 480, nullptr,
                                 nullptr, instance, nullptr);
    CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE, 0, 0, 640, 480,
                    frame, reinterpret_cast<HMENU>(15), instance, nullptr);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
    return 0;
}
