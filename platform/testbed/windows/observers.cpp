// How the Windows test bed observes the IDE process by real means: the
// entries of an observed module's import table for calls that would leave
// the process, wait for a person or outlive the IDE are replaced by
// recorders that note the call (and pass it on where that is harmless).
#include <windows.h>
#include <commdlg.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "testbed_control.h"

namespace trvsim {

namespace {

struct Records {
    std::string runDirectory;
    std::vector<MessageBoxRecord> messageBoxes;
    std::vector<std::string> commandLines;
    std::vector<ShellCallRecord> shellCalls;
    std::vector<OpenFileDialogRecord> openFileDialogs;
    bool openFileConfirmed = false;
    std::string openFilePath;
    std::vector<PaintedText> paintedTexts;
    std::vector<HANDLE> threads;  // started by observed modules, not yet seen ended
    std::vector<std::pair<std::string, HINSTANCE>> classes;  // registered by observed modules
};

Records& records() {
    static Records instance;
    return instance;
}

// Observed calls can come from other threads (the plug-in's watcher).
CRITICAL_SECTION& recordsLock() {
    static CRITICAL_SECTION lock = [] {
        CRITICAL_SECTION made;
        InitializeCriticalSection(&made);
        return made;
    }();
    return lock;
}

struct Held {
    Held() { EnterCriticalSection(&recordsLock()); }
    ~Held() { LeaveCriticalSection(&recordsLock()); }
};

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "windows test bed: %s\n", what);
    std::abort();
}

// The functions as the module imported them: the recorders call these, not
// the entries they replaced (which may be their own, in the executable).
decltype(&TextOutA) realTextOutA;
decltype(&CreateThread) realCreateThread;
decltype(&RegisterClassA) realRegisterClassA;
decltype(&RegisterClassExA) realRegisterClassExA;
decltype(&RegisterClassW) realRegisterClassW;
decltype(&RegisterClassExW) realRegisterClassExW;

int WINAPI recordMessageBox(HWND, LPCSTR text, LPCSTR caption, UINT type) {
    Held held;
    records().messageBoxes.push_back({text ? text : "", caption ? caption : "", type});
    return IDOK;
}

UINT WINAPI recordWinExec(LPCSTR commandLine, UINT) {
    Held held;
    records().commandLines.push_back(commandLine ? commandLine : "");
    return 33;  // above 31: started
}

std::string textOrEmpty(LPCSTR text) { return text ? text : ""; }

HINSTANCE WINAPI recordShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT show) {
    Held held;
    records().shellCalls.push_back(
        {"ShellExecuteA", textOrEmpty(verb), textOrEmpty(file), textOrEmpty(parameters), textOrEmpty(directory), show});
    return reinterpret_cast<HINSTANCE>(INT_PTR(42));  // above 32: done
}

INT WINAPI recordShellAboutA(HWND, LPCSTR title, LPCSTR otherText, HICON) {
    Held held;
    records().shellCalls.push_back({"ShellAboutA", "", textOrEmpty(title), textOrEmpty(otherText), "", 0});
    return TRUE;
}

// No dialog is shown: it is noted and answered as the test said.
BOOL WINAPI recordGetOpenFileNameA(LPOPENFILENAMEA dialog) {
    if (!dialog || !dialog->lpstrFile) fail("GetOpenFileNameA without its record or buffer");
    std::string filter;
    for (LPCSTR at = dialog->lpstrFilter; at && *at; at += std::strlen(at) + 1)
        filter += (filter.empty() ? "" : "|") + std::string(at);
    Held held;
    Records& r = records();
    r.openFileDialogs.push_back({textOrEmpty(dialog->lpstrTitle), filter, dialog->Flags,
                                 textOrEmpty(dialog->lpstrInitialDir), dialog->nMaxFile});
    if (!r.openFileConfirmed) return FALSE;
    if (r.openFilePath.size() + 1 > dialog->nMaxFile) fail("an open-file answer longer than the buffer");
    std::memcpy(dialog->lpstrFile, r.openFilePath.c_str(), r.openFilePath.size() + 1);
    return TRUE;
}

HANDLE WINAPI recordCreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stackSize,
                                 LPTHREAD_START_ROUTINE routine, LPVOID parameter, DWORD flags, LPDWORD threadId) {
    HANDLE thread = realCreateThread(attributes, stackSize, routine, parameter, flags, threadId);
    HANDLE kept = nullptr;
    if (thread && DuplicateHandle(GetCurrentProcess(), thread, GetCurrentProcess(), &kept, SYNCHRONIZE, FALSE, 0)) {
        Held held;
        records().threads.push_back(kept);
    }
    return thread;
}

void noteClass(const std::string& name, HINSTANCE instance) {
    Held held;
    records().classes.emplace_back(name, instance);
}

ATOM WINAPI recordRegisterClassA(const WNDCLASSA* cls) {
    ATOM atom = realRegisterClassA(cls);
    if (atom && HIWORD(cls->lpszClassName)) noteClass(cls->lpszClassName, cls->hInstance);
    return atom;
}

ATOM WINAPI recordRegisterClassExA(const WNDCLASSEXA* cls) {
    ATOM atom = realRegisterClassExA(cls);
    if (atom && HIWORD(cls->lpszClassName)) noteClass(cls->lpszClassName, cls->hInstance);
    return atom;
}

ATOM WINAPI recordRegisterClassW(const WNDCLASSW* cls) {
    ATOM atom = realRegisterClassW(cls);
    if (atom && HIWORD(cls->lpszClassName)) noteClass(utf16ToGbk(cls->lpszClassName), cls->hInstance);
    return atom;
}

ATOM WINAPI recordRegisterClassExW(const WNDCLASSEXW* cls) {
    ATOM atom = realRegisterClassExW(cls);
    if (atom && HIWORD(cls->lpszClassName)) noteClass(utf16ToGbk(cls->lpszClassName), cls->hInstance);
    return atom;
}

// The text reaches the real function (and whatever replaced it); what was
// drawn is read back from the device context it was drawn with.
BOOL WINAPI recordTextOutA(HDC dc, int x, int y, LPCSTR text, int length) {
    BOOL drawn = realTextOutA(dc, x, y, text, length);
    if (drawn) {
        Held held;
        records().paintedTexts.push_back({WindowFromDC(dc), x, y, std::string(text, size_t(std::max(length, 0))),
                                          GetBkColor(dc), GetTextColor(dc)});
    }
    return drawn;
}

struct Replacement {
    const char* name;
    void* recorder;
    void** real;  // where the imported function is kept, when the recorder calls it
};

template <class Function>
void** kept(Function& real) {
    return reinterpret_cast<void**>(&real);
}

const Replacement replacements[] = {
    {"MessageBoxA", reinterpret_cast<void*>(&recordMessageBox), nullptr},
    {"WinExec", reinterpret_cast<void*>(&recordWinExec), nullptr},
    {"ShellExecuteA", reinterpret_cast<void*>(&recordShellExecuteA), nullptr},
    {"ShellAboutA", reinterpret_cast<void*>(&recordShellAboutA), nullptr},
    {"GetOpenFileNameA", reinterpret_cast<void*>(&recordGetOpenFileNameA), nullptr},
    {"CreateThread", reinterpret_cast<void*>(&recordCreateThread), kept(realCreateThread)},
    {"RegisterClassA", reinterpret_cast<void*>(&recordRegisterClassA), kept(realRegisterClassA)},
    {"RegisterClassExA", reinterpret_cast<void*>(&recordRegisterClassExA), kept(realRegisterClassExA)},
    {"RegisterClassW", reinterpret_cast<void*>(&recordRegisterClassW), kept(realRegisterClassW)},
    {"RegisterClassExW", reinterpret_cast<void*>(&recordRegisterClassExW), kept(realRegisterClassExW)},
    {"TextOutA", reinterpret_cast<void*>(&recordTextOutA), kept(realTextOutA)},
};

void writePointer(void** slot, void* value) {
    DWORD previous;
    if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &previous)) fail("cannot write an import table entry");
    *slot = value;
    VirtualProtect(slot, sizeof *slot, previous, &previous);
}

// Replaces the module's imports by name, through its import descriptors.
void replaceImports(HMODULE module) {
    auto* base = reinterpret_cast<BYTE*>(module);
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!directory.VirtualAddress) return;
    for (auto* import = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress); import->Name;
         ++import) {
        if (!import->OriginalFirstThunk) fail("an import table without names");
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + import->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + import->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            for (const Replacement& r : replacements) {
                if (std::strcmp(reinterpret_cast<const char*>(byName->Name), r.name) != 0) continue;
                auto** slot = reinterpret_cast<void**>(&slots->u1.Function);
                if (*slot == r.recorder) continue;  // observed already
                if (r.real && !*r.real) *r.real = *slot;
                writePointer(slot, r.recorder);
            }
        }
    }
}

// Forgets the threads that have ended.
size_t runningThreads() {
    Held held;
    auto& threads = records().threads;
    std::erase_if(threads, [](HANDLE thread) {
        bool ended = WaitForSingleObject(thread, 0) == WAIT_OBJECT_0;
        if (ended) CloseHandle(thread);
        return ended;
    });
    return threads.size();
}

BOOL CALLBACK collectWindow(HWND window, LPARAM found) {
    reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
    return TRUE;
}

}  // namespace

void mapRunDirectory(const std::string&, const std::string& hostFolder, const std::string&) {
    if (!SetCurrentDirectoryA(hostFolder.c_str())) fail("cannot enter the run directory");
    records().runDirectory = hostPathOf(".");
    if (records().runDirectory.size() > 3 && records().runDirectory.back() == '\\')
        records().runDirectory.pop_back();
}

std::string runDirectory() { return records().runDirectory; }

void observeModule(HMODULE module) {
    if (!module) fail("observing no module");
    replaceImports(module);
}

void pumpMessages(DWORD milliseconds) {
    DWORD start = GetTickCount();
    MSG message;
    for (;;) {
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        DWORD passed = GetTickCount() - start;
        if (passed >= milliseconds) break;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds - passed, QS_ALLINPUT);
    }
}

bool waitForThreads(DWORD milliseconds, int left) {
    DWORD start = GetTickCount();
    while (runningThreadCount() > left && GetTickCount() - start < milliseconds) pumpMessages(10);
    return runningThreadCount() <= left;
}

int runningThreadCount() { return int(runningThreads()); }

void destroyThreadWindows() {
    std::vector<HWND> windows;
    EnumThreadWindows(GetCurrentThreadId(), collectWindow, reinterpret_cast<LPARAM>(&windows));
    for (HWND window : windows)
        if (IsWindow(window)) DestroyWindow(window);
    Held held;
    for (auto& [name, instance] : records().classes) UnregisterClassA(name.c_str(), instance);
    records().classes.clear();
}

void endPrograms();      // programs.cpp
void closeSecondIdes();  // programs.cpp

void clearRecords() {
    endPrograms();
    closeSecondIdes();
    Held held;
    records().paintedTexts.clear();
    records().messageBoxes.clear();
    records().commandLines.clear();
    records().shellCalls.clear();
    records().openFileDialogs.clear();
    records().openFileConfirmed = false;
    records().openFilePath.clear();
}

std::vector<MessageBoxRecord> messageBoxes() {
    Held held;
    return records().messageBoxes;
}

std::vector<std::string> commandLines() {
    Held held;
    return records().commandLines;
}

std::vector<ShellCallRecord> shellCalls() {
    Held held;
    return records().shellCalls;
}

std::vector<OpenFileDialogRecord> openFileDialogs() {
    Held held;
    return records().openFileDialogs;
}

void answerOpenFileDialogs(bool confirm, const std::string& pathGbk) {
    Held held;
    records().openFileConfirmed = confirm;
    records().openFilePath = pathGbk;
}

std::vector<PaintedText> paintedTexts() {
    Held held;
    return records().paintedTexts;
}

// The executable carries the bitmap as a resource of its own (testbed.rc).
void addBitmapResource(HMODULE module, int id, int width, int height, int bitsPerPixel) {
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2));  // RT_BITMAP
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    auto* header = loaded ? static_cast<const BITMAPINFOHEADER*>(LockResource(loaded)) : nullptr;
    if (!header || header->biWidth != width || header->biHeight != height || header->biBitCount != bitsPerPixel)
        fail("the executable lacks the bitmap resource the IDE has");
}

bool isSubclassed(HWND window) {
    if (IsWindowUnicode(window))
        return GetWindowLongPtrW(window, GWLP_WNDPROC) != LONG_PTR(GetClassLongPtrW(window, GCLP_WNDPROC));
    return GetWindowLongPtrA(window, GWLP_WNDPROC) != LONG_PTR(GetClassLongPtrA(window, GCLP_WNDPROC));
}

}  // namespace trvsim
