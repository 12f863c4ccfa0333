#include "host_overrides.h"

#include <commctrl.h>
#include <ole2.h>
#include <olectl.h>
#include <xcgui.h>

#include <cstring>
#include <string>

#include "component_box_view.h"
#include "editor/code_scroll_bars.h"
#include "host/carried_files.h"
#include "host/hook_engine.h"
#include "host/ide_window_map.h"
#include "host_interception.h"
#include "web/start_page_restyler.h"

namespace {

// A class name given as an atom is no text.
std::string classText(LPCSTR className) {
    return reinterpret_cast<UINT_PTR>(className) < 0x10000 ? std::string() : std::string(className);
}

std::string inCase(std::string text, bool upper) {
    for (char& c : text)
        if (upper && c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        else if (!upper && c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

INT_PTR CALLBACK showPicturePanelOnUi(INT_PTR window) {
    showPicturePanel(reinterpret_cast<HWND>(window));
    return 0;
}

// Gives the window a new procedure and records the one it had.
void subclass(HWND window, WNDPROC procedure, KeyedTable& previousProcs) {
    LONG_PTR previous = SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
    previousProcs.set(INT_PTR(window), INT_PTR(previous));
}

}  // namespace

HWND WINAPI hookedCreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                                  int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    auto create = [&] {
        auto real = apiHooks->createWindowExA.original<decltype(&CreateWindowExA)>();
        return real(exStyle, className, windowName, style, x, y, width, height, parent, menu, instance, param);
    };
    std::string cls = classText(className);
    if (cls == "MyHyperLinker") {
        HWND made = create();
        if (made && windowName && std::strcmp(windowName, "清空") == 0)
            startStartPageFinder(made);
        return made;
    }
    if (cls == "Edit") return create();
    if (inCase(cls, true) == "STATIC") {
        HWND made = create();
        if (made && GetDlgCtrlID(made) == 0xFFFF) ShowWindow(made, SW_HIDE);
        return made;
    }
    if (width == 400 && height == 280 && cls != "_EL_PicWnd") {
        HWND made = create();
        if (made) XC_CallUiThread(showPicturePanelOnUi, reinterpret_cast<INT_PTR>(made));
        return made;
    }
    if (cls == "_EL_PicWnd") return reinterpret_cast<HWND>(LONG_PTR(-1));  // the picture window is not made
    if (cls == "SysListView32") {
        HWND made = create();
        if (made && GetDlgCtrlID(made) == 1214) {
            SendMessageA(made, LVM_SETBKCOLOR, 0, LPARAM(RGB(37, 37, 38)));
            SendMessageA(made, LVM_SETTEXTBKCOLOR, 0, LPARAM(RGB(37, 37, 38)));
            SendMessageA(made, LVM_SETTEXTCOLOR, 0, LPARAM(RGB(241, 241, 241)));
        }
        return made;
    }
    if (inCase(cls, false) == "button") {
        HWND made = create();
        HWND rightDock = ideWindows->rightDockBar();
        if (made && rightDock && GetParent(GetParent(parent)) == rightDock)
            subclass(made, &componentButtonProc, componentButtonProcs);
        return made;
    }
    if (inCase(cls, false) == "scrollbar") {
        HWND made = create();
        int id = made ? GetDlgCtrlID(made) : 0;
        if (id == 59904) subclass(made, &hScrollBarProc, scrollBarProcs);
        if (id == 59920) subclass(made, &vScrollBarProc, scrollBarProcs);
        return made;
    }
    return create();
}

HWND WINAPI hookedCreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                                  int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    auto real = apiHooks->createWindowExW.original<decltype(&CreateWindowExW)>();
    return real(exStyle, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}

namespace {

struct ColourSwap {
    COLORREF asked, used;
};
const ColourSwap backgroundSwaps[] = {{RGB(235, 241, 255), RGB(37, 37, 38)}, {RGB(255, 255, 225), RGB(66, 66, 69)}};
const ColourSwap textSwaps[] = {{RGB(0, 0, 255), RGB(78, 201, 176)}, {RGB(128, 128, 128), RGB(127, 127, 127)}};

template <size_t N>
COLORREF swapped(COLORREF colour, const ColourSwap (&swaps)[N]) {
    for (const ColourSwap& swap : swaps)
        if (colour == swap.asked) return swap.used;
    return colour;
}

}  // namespace

COLORREF WINAPI hookedSetBkColor(HDC dc, COLORREF colour) {
    return apiHooks->setBkColor.original<decltype(&SetBkColor)>()(dc, swapped(colour, backgroundSwaps));
}

COLORREF WINAPI hookedSetTextColor(HDC dc, COLORREF colour) {
    return apiHooks->setTextColor.original<decltype(&SetTextColor)>()(dc, swapped(colour, textSwaps));
}

DWORD WINAPI hookedGetSysColor(int index) {
    if (index == COLOR_INFOBK) return RGB(66, 66, 69);
    if (index == COLOR_WINDOWFRAME) return RGB(45, 45, 48);
    return apiHooks->getSysColor.original<decltype(&GetSysColor)>()(index);
}

namespace {

// A bitmap or icon handle made from bitmap file data; 0 when the data gives none.
HBITMAP bitmapFromFileData(const CarriedFile& file) {
    HGLOBAL memory = GlobalAlloc(GMEM_ZEROINIT, file.size);
    void* bytes = memory ? GlobalLock(memory) : nullptr;
    if (!bytes) {
        if (memory) GlobalFree(memory);
        return nullptr;
    }
    std::memcpy(bytes, file.bytes, file.size);
    GlobalUnlock(memory);
    HBITMAP result = nullptr;
    IStream* stream = nullptr;
    if (SUCCEEDED(CreateStreamOnHGlobal(memory, FALSE, &stream))) {
        IPicture* picture = nullptr;
        if (SUCCEEDED(OleLoadPicture(stream, LONG(file.size), TRUE, IID_IPicture, reinterpret_cast<void**>(&picture)))) {
            SHORT type = 0;
            OLE_HANDLE handle = 0;
            picture->get_Type(&type);
            picture->get_Handle(&handle);
            auto own = reinterpret_cast<HANDLE>(UINT_PTR(handle));
            // A plain copy: with LR_COPYRETURNORG Windows may hand back the
            // picture's own bitmap, which releasing the picture deletes.
            if (type == PICTYPE_BITMAP) result = static_cast<HBITMAP>(CopyImage(own, IMAGE_BITMAP, 0, 0, 0));
            if (type == PICTYPE_ICON) result = reinterpret_cast<HBITMAP>(CopyIcon(static_cast<HICON>(own)));
            picture->Release();
        }
        stream->Release();
    }
    GlobalFree(memory);
    return result;
}

}  // namespace

HBITMAP WINAPI hookedLoadBitmapA(HINSTANCE instance, LPCSTR name) {
    if (name == MAKEINTRESOURCEA(620))
        if (HBITMAP own = bitmapFromFileData(carriedHostBitmap)) return own;
    return apiHooks->loadBitmapA.original<decltype(&LoadBitmapA)>()(instance, name);
}
