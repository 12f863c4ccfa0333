// Another IDE with the plug-in, as the disassembly commands see one: a
// top-level window of class "Tarvolin" holding the IDE main window, of class
// "ENewFrame" with an empty title. Its main window takes the listings sent to
// it (message 89963) as such an IDE gets them, and writes each, after the
// line "from process N" naming its sender, into its edit (its first child),
// where the test bed reads them. Both test beds run it in a process of its
// own: the simulated one on a thread standing for that process, Windows as
// the program standins\trv-second-ide.exe.
#pragma once

#include <windows.h>

#include <cstring>
#include <string>

namespace trvsim {

constexpr UINT secondIdeListingMessage = 89963;

inline LRESULT CALLBACK secondIdeMainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == secondIdeListingMessage) {
        const auto* block = reinterpret_cast<const char*>(wParam);
        if (lParam < 4 || lParam > 0x1000000 || IsBadReadPtr(block, UINT_PTR(lParam))) return 0;
        DWORD sender = 0;
        std::memcpy(&sender, block, sizeof sender);
        std::string entry = "from process " + std::to_string(sender) + "\r\n" + std::string(block + 4, size_t(lParam) - 4) +
                            "\r\n";
        HWND edit = GetWindow(window, GW_CHILD);
        SendMessageA(edit, EM_SETSEL, WPARAM(-1), -1);
        SendMessageA(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(entry.c_str()));
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

inline LRESULT CALLBACK secondIdeFrameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcA(window, message, wParam, lParam);
}

// Registers its classes and makes its windows on the calling thread; its frame.
inline HWND makeSecondIde() {
    WNDCLASSA frameClass{};
    frameClass.lpfnWndProc = secondIdeFrameProcedure;
    frameClass.lpszClassName = "Tarvolin";
    RegisterClassA(&frameClass);
    WNDCLASSA mainClass{};
    mainClass.lpfnWndProc = secondIdeMainProcedure;
    mainClass.lpszClassName = "ENewFrame";
    RegisterClassA(&mainClass);
    HWND frame = CreateWindowExA(0, "Tarvolin", "Tarvolin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 150, 640, 480,
                                 nullptr, nullptr, nullptr, nullptr);
    HWND main = CreateWindowExA(0, "ENewFrame", "", WS_CHILD | WS_VISIBLE, 0, 0, 640, 480, frame, nullptr, nullptr,
                                nullptr);
    CreateWindowExA(0, "Edit", "", WS_CHILD | ES_MULTILINE, 0, 0, 640, 480, main, nullptr, nullptr, nullptr);
    return frame;
}

// The listings a second IDE took, read from its edit (a window of another process).
inline std::string secondIdeListings(HWND frame) {
    HWND main = FindWindowExA(frame, nullptr, "ENewFrame", nullptr);
    HWND edit = main ? GetWindow(main, GW_CHILD) : nullptr;
    if (!edit) return {};
    std::string text(size_t(SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0)) + 1, '\0');
    text.resize(size_t(SendMessageA(edit, WM_GETTEXT, WPARAM(text.size()), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

}  // namespace trvsim
