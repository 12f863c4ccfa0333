// The edit control: its text, from the window name at creation on (the
// title the system keeps stays the window name, as it does for Windows'
// edit); a selection (caret when empty) in bytes; EM_REPLACESEL puts text in
// place of the selection.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sim_state.h"

namespace trvsim {

namespace {

struct EditState : ControlState {
    std::string text;
    size_t selectionStart = 0;
    size_t selectionEnd = 0;
};

EditState& editOf(Window& w) {
    if (!w.control) {
        auto made = std::make_shared<EditState>();
        made->text = w.title;
        w.control = made;
    }
    return static_cast<EditState&>(*w.control);
}

bool isTextMessage(UINT message) {
    return message == WM_SETTEXT || message == WM_GETTEXT || message == WM_GETTEXTLENGTH;
}

LRESULT CALLBACK editProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!isTextMessage(message) && (message < 0x00B0 || message > 0x00FF))
        return DefWindowProcA(window, message, wParam, lParam);

    std::lock_guard<std::mutex> held(state().lock);
    Window* w = findWindow(window);
    if (!w) return 0;
    EditState& edit = editOf(*w);
    size_t length = edit.text.size();
    switch (message) {
        case WM_SETTEXT:
            edit.text = lParam ? reinterpret_cast<const char*>(lParam) : "";
            edit.selectionStart = edit.selectionEnd = 0;
            return TRUE;
        case WM_GETTEXT: {
            if (!wParam || !lParam) return 0;
            size_t copied = std::min(length, size_t(wParam) - 1);
            std::memcpy(reinterpret_cast<char*>(lParam), edit.text.data(), copied);
            reinterpret_cast<char*>(lParam)[copied] = 0;
            return LRESULT(copied);
        }
        case WM_GETTEXTLENGTH: return LRESULT(length);
        case EM_GETSEL: {
            if (wParam) *reinterpret_cast<DWORD*>(wParam) = DWORD(edit.selectionStart);
            if (lParam) *reinterpret_cast<DWORD*>(lParam) = DWORD(edit.selectionEnd);
            if (edit.selectionStart > 0xFFFF || edit.selectionEnd > 0xFFFF) return -1;
            return MAKELONG(edit.selectionStart, edit.selectionEnd);
        }
        case EM_SETSEL: {
            INT_PTR start = INT_PTR(wParam), end = lParam;
            if (start == -1) {  // deselect, the caret stays where the selection ended
                edit.selectionStart = edit.selectionEnd;
                return 0;
            }
            if (end < 0 || size_t(end) > length) end = INT_PTR(length);
            if (start < 0 || size_t(start) > length) start = INT_PTR(length);
            edit.selectionStart = size_t(std::min(start, end));
            edit.selectionEnd = size_t(std::max(start, end));
            return 0;
        }
        case EM_REPLACESEL: {
            std::string text = lParam ? reinterpret_cast<const char*>(lParam) : "";
            size_t start = std::min(edit.selectionStart, length), end = std::min(edit.selectionEnd, length);
            edit.text.replace(start, end - start, text);
            edit.selectionStart = edit.selectionEnd = start + text.size();
            return 0;
        }
        case EM_SCROLLCARET: return TRUE;
        case EM_SETREADONLY:
            if (wParam)
                w->style |= ES_READONLY;
            else
                w->style &= ~DWORD(ES_READONLY);
            return TRUE;
        case EM_GETLINECOUNT: return LRESULT(std::count(edit.text.begin(), edit.text.end(), '\n') + 1);
    }
    std::fprintf(stderr, "sim: the Edit control does not simulate message 0x%X\n", message);
    std::abort();
}

}  // namespace

void registerEditClass() { registerWindowClass("Edit", editProcedure); }

}  // namespace trvsim
