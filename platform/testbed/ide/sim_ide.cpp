#include "sim_ide.h"

#include <ole2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/library_descriptor.h"
#include "testbed_control.h"
#include "toolkit/toolkit_state.h"
#include "web_engine/web_engine_state.h"

namespace trvsim {

namespace {

SimIde* current = nullptr;
std::vector<std::string> hostClassNames;

LRESULT CALLBACK hostWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

void registerHostClasses() {
    for (const char* name : {"EDockBar", "EControlBar", "ESwitchBar", "EPropertyList"})
        registerHostWindowClass(name, hostWindowProcedure);
}

HWND child(HWND parent, const char* cls, int id, RECT r, DWORD style = WS_VISIBLE, LPVOID param = nullptr) {
    HWND window = CreateWindowExA(0, cls, "", WS_CHILD | style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                  parent, reinterpret_cast<HMENU>(INT_PTR(id)), nullptr, param);
    if (!window) {
        std::fprintf(stderr, "sim ide: cannot create a %s window (id %d)\n", cls, id);
        std::abort();
    }
    return window;
}

// A dock bar with its control bar, the control bar's container (id 0) and,
// when `workspaceClass` is given, the workspace window 1000 inside it.
HWND dockBarWorkspace(HWND main, int dockId, RECT place, int barId, const char* workspaceClass) {
    RECT inside{0, 0, place.right - place.left, place.bottom - place.top};
    HWND dock = child(main, "EDockBar", dockId, place);
    HWND bar = child(dock, "EControlBar", barId, inside);
    if (!workspaceClass) return bar;
    HWND container = child(bar, "#32770", 0, inside);
    return child(container, workspaceClass, 1000, inside);
}

}  // namespace

// The host's linker setting file and linker folders, when the folder has none.
static void addLinkers() {
    if (GetFileAttributesA("tools") != INVALID_FILE_ATTRIBUTES) return;
    CreateDirectoryA("tools", nullptr);
    WritePrivateProfileStringA("linker", "linker", (runDirectory() + "\\linker\\VC2017\\bin\\link.exe").c_str(),
                               "tools\\link.ini");
    CreateDirectoryA("linker", nullptr);
    for (const char* name : {"VC2017", "VC6"}) {
        std::string folder = std::string("linker\\") + name;
        CreateDirectoryA(folder.c_str(), nullptr);
        CreateDirectoryA((folder + "\\bin").c_str(), nullptr);
        HANDLE file = CreateFileA((folder + "\\bin\\link.exe").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        CloseHandle(file);
    }
    CreateDirectoryA("linker\\.svn", nullptr);
    CreateDirectoryA("linker\\NoLinkExe", nullptr);
}

void makeFoldersOf(const std::string& pathGbk) {
    for (size_t i = 0; i < pathGbk.size(); ++i) {
        if (IsDBCSLeadByte(BYTE(pathGbk[i])))
            ++i;
        else if (pathGbk[i] == '\\' && i > 2)
            CreateDirectoryA(pathGbk.substr(0, i).c_str(), nullptr);
    }
}

void registerHostWindowClass(const char* name, WNDPROC procedure) {
    WNDCLASSA cls{};
    cls.lpfnWndProc = procedure;
    cls.lpszClassName = name;
    if (RegisterClassA(&cls)) {
        hostClassNames.push_back(name);
    } else if (GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        std::fprintf(stderr, "sim ide: cannot register the window class %s\n", name);
        std::abort();
    }
}

SimIde::SimIde(const std::string& hostFolder, const std::string& windowsFolder) {
    InitializeCriticalSection(&hostCallsLock_);
    CoInitialize(nullptr);  // the browser of the start page hands out its document
    mapRunDirectory(windowsFolder, hostFolder, "e.exe");
    observeModule(GetModuleHandleA(nullptr));
    xc::forgetToolkitRecords();
    addBitmapResource(GetModuleHandleA(nullptr), 620, 360, 200, 24);
    addBitmapResource(GetModuleHandleA(nullptr), 621, 16, 16, 24);
    addLinkers();
    registerHostClasses();
    buildWindows();
    current = this;
}

// The host closes: it announces it, its windows go (their procedures, the
// plug-in's subclasses among them, still loaded), then the plug-in is unloaded.
SimIde::~SimIde() {
    if (module_) notify(6, 0, 0);
    busyCallers_.stop();
    destroyThreadWindows();
    for (const std::string& name : hostClassNames) UnregisterClassA(name.c_str(), nullptr);
    hostClassNames.clear();
    if (xc::toolkit().initialised) XExitXCGUI();
    unloadPlugin();
    forgetStartPage();
    clearRecords();
    web::resetWebEngine();
    CoUninitialize();
    if (current == this) current = nullptr;
    DeleteCriticalSection(&hostCallsLock_);
}

// The main window fits a 1024 x 768 screen (Wine's screen without a display)
// with its frame, so that no system clamps its size.
constexpr int mainWidth = 1000, mainHeight = 720;
constexpr int sideWidth = 260, topHeight = 60, bottomHeight = 140, switchBarHeight = 24;

void SimIde::buildWindows() {
    registerHostWindowClass("ENewFrame", mainWindowProcedure);
    main_ = CreateWindowExA(0, "ENewFrame", "易语言 5.9", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                            mainWidth, mainHeight, nullptr, nullptr, nullptr, nullptr);
    const int middleTop = topHeight, middleBottom = mainHeight - bottomHeight;
    const int middleHeight = middleBottom - middleTop;

    HWND top = dockBarWorkspace(main_, 0xE81B, {0, 0, mainWidth, topHeight}, 135, nullptr);
    child(top, "ComboBox", 629, {0, 0, 300, 24}, WS_VISIBLE | CBS_DROPDOWNLIST);
    child(top, "ComboBox", 630, {300, 0, 600, 24}, WS_VISIBLE | CBS_DROPDOWNLIST);

    HWND left = dockBarWorkspace(main_, 0xE81C, {0, middleTop, sideWidth, middleBottom}, 129, "SysTabControl32");
    RECT leftPane{0, 24, sideWidth, middleHeight};
    child(left, "SysTreeView32", 1022, leftPane);
    child(left, "SysTreeView32", 1019, leftPane);
    componentCombo_ = child(left, "ComboBox", 1058, {0, 24, sideWidth, 48}, WS_VISIBLE | CBS_DROPDOWNLIST);
    eventCombo_ = child(left, "ComboBox", 1059, {0, 48, sideWidth, 72}, WS_VISIBLE | CBS_DROPDOWNLIST);
    propertyList_ = child(left, "EPropertyList", 118, {0, 72, sideWidth, middleHeight});

    HWND bottom = dockBarWorkspace(main_, 0xE81E, {0, middleBottom, mainWidth, mainHeight}, 130, "SysTabControl32");
    RECT bottomPane{0, 24, mainWidth, bottomHeight};
    child(bottom, "Edit", 1001, bottomPane, WS_VISIBLE | ES_MULTILINE | ES_READONLY);
    child(bottom, "Edit", 1011, bottomPane, WS_VISIBLE | ES_MULTILINE | ES_READONLY);
    child(bottom, "SysTreeView32", 1224, bottomPane);
    child(bottom, "SysTreeView32", 1109, bottomPane);
    child(bottom, "Edit", 1115, bottomPane, WS_VISIBLE | ES_READONLY);
    child(bottom, "Edit", 1010, bottomPane, WS_VISIBLE | ES_MULTILINE);
    child(bottom, "ComboBox", 1167, bottomPane, WS_VISIBLE | CBS_DROPDOWNLIST);
    child(bottom, "SysListView32", 1187, bottomPane);
    child(bottom, "ListBox", 1182, bottomPane);
    child(bottom, "ListBox", 1183, bottomPane);

    HWND right = dockBarWorkspace(main_, 0xE81D, {mainWidth - sideWidth, middleTop, mainWidth, middleBottom}, 110,
                                  nullptr);
    HWND rightContainer = child(right, "#32770", 0, {0, 0, sideWidth, middleHeight});
    child(rightContainer, "SysTreeView32", 1225, {0, 0, sideWidth, middleHeight});

    CLIENTCREATESTRUCT pages{nullptr, 0xFF00};  // page ids count from 0xFF00, as in the host
    child(main_, "MDIClient", 0xE900, {sideWidth, middleTop + switchBarHeight, mainWidth - sideWidth, middleBottom},
          WS_VISIBLE | WS_CLIPCHILDREN, &pages);
    child(main_, "ESwitchBar", 0xE800, {sideWidth, middleTop, mainWidth - sideWidth, middleTop + switchBarHeight});
    addOutputTabs();
    prepareOutputBar();
    prepareWorkspace();
    arrangeFrame();
}

void SimIde::arrangeFrame() {
    RECT free{};
    GetClientRect(main_, &free);
    auto shown = [](HWND window) { return window && (GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE); };
    auto place = [](HWND window, RECT r) { MoveWindow(window, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE); };
    if (HWND top = control({0xE81B}); shown(top)) {
        place(top, {free.left, free.top, free.right, free.top + topHeight});
        free.top += topHeight;
    }
    if (HWND bottom = control({0xE81E}); shown(bottom)) {
        place(bottom, {free.left, free.bottom - bottomHeight, free.right, free.bottom});
        free.bottom -= bottomHeight;
    }
    if (HWND left = control({0xE81C}); shown(left)) {
        place(left, {free.left, free.top, free.left + sideWidth, free.bottom});
        free.left += sideWidth;
    }
    if (HWND right = control({0xE81D}); shown(right)) {
        place(right, {free.right - sideWidth, free.top, free.right, free.bottom});
        free.right -= sideWidth;
    }
    if (HWND switchBar = control({0xE800}); shown(switchBar)) {
        place(switchBar, {free.left, free.top, free.right, free.top + switchBarHeight});
        free.top += switchBarHeight;
    }
    place(mdiClient(), {free.left, free.top, std::max(free.left, free.right), std::max(free.top, free.bottom)});
}

HWND SimIde::control(std::initializer_list<int> path) const {
    HWND window = main_;
    for (int id : path) {
        if (!window) return nullptr;
        window = GetDlgItem(window, id);
    }
    return window;
}

std::vector<HostCallRecord> SimIde::hostCalls() const {
    EnterCriticalSection(&hostCallsLock_);
    std::vector<HostCallRecord> calls = hostCalls_;
    LeaveCriticalSection(&hostCallsLock_);
    return calls;
}

void SimIde::setTitle(const std::string& titleGbk) { SetWindowTextA(main_, titleGbk.c_str()); }

// A project file begins with the host's signature.
bool SimIde::saveProject(const std::string& pathGbk) {
    makeFoldersOf(pathGbk);
    HANDLE file = CreateFileA(pathGbk.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    static const char signature[] = "CNWTEPRG";
    DWORD written = 0;
    BOOL wrote = WriteFile(file, signature, sizeof signature - 1, &written, nullptr);
    CloseHandle(file);
    return wrote && written == sizeof signature - 1;
}

bool SimIde::loadPlugin() {
    if (module_) return true;
    const char* const path = "lib\\Tarvolin.fne";
    auto failed = [&](const std::string& what) {
        loadFailure_ = std::string(path) + " " + what + " (system error " + std::to_string(GetLastError()) + ")";
        if (module_) FreeLibrary(module_);
        module_ = nullptr;
        return false;
    };
    module_ = LoadLibraryA(path);
    if (!module_) return failed("does not load");
    auto getNewInf = reinterpret_cast<const void*(WINAPI*)()>(reinterpret_cast<void*>(GetProcAddress(module_, "GetNewInf")));
    if (!getNewInf) return failed("exports no GetNewInf");
    descriptor_ = getNewInf();
    if (!descriptor_) {
        SetLastError(ERROR_INVALID_DATA);
        return failed("gives no library descriptor from GetNewInf");
    }
    observeModule(module_);
    loadFailure_.clear();
    return true;
}

INT_PTR SimIde::notify(INT code, INT_PTR first, INT_PTR second) {
    if (!descriptor_) return 0;
    return static_cast<const LibraryDescriptor*>(descriptor_)->notify(code, first, second);
}

INT_PTR SimIde::start() {
    if (!loadPlugin()) return 0;
    return notify(1, reinterpret_cast<INT_PTR>(&SimIde::hostNotification), 0);
}

bool SimIde::loadBlackMoon() {
    if (blackMoon_) return true;
    if (!installBlackMoon("lib\\BlackMoon.fne")) return false;
    blackMoon_ = LoadLibraryA("lib\\BlackMoon.fne");
    return blackMoon_ != nullptr;
}

void SimIde::unloadPlugin() {
    if (blackMoon_) FreeLibrary(blackMoon_);
    blackMoon_ = nullptr;
    if (!module_) return;
    if (!waitForThreads(5000)) {
        std::fprintf(stderr, "sim ide: the plug-in's threads did not end; it cannot be unloaded\n");
        std::abort();
    }
    FreeLibrary(module_);
    module_ = nullptr;
    descriptor_ = nullptr;
}

INT_PTR WINAPI SimIde::hostNotification(INT code, INT_PTR first, INT_PTR second) {
    if (!current) return 0;
    return current->answer(code, first, second);
}

INT_PTR SimIde::answer(INT code, INT_PTR first, INT_PTR second) {
    HostCallRecord record{code, first, second, {0, 0}, GetCurrentThreadId()};
    INT_PTR* block = reinterpret_cast<INT_PTR*>(second);
    if (code == 2 && block) {
        record.block[0] = block[0];
        record.block[1] = block[1];
    }
    EnterCriticalSection(&hostCallsLock_);
    hostCalls_.push_back(record);
    LeaveCriticalSection(&hostCallsLock_);
    switch (code) {
        case 1: return mainWindowAvailable_ ? reinterpret_cast<INT_PTR>(main_) : 0;
        case 2: {
            auto it = answers_.find(DWORD(first));
            if (it != answers_.end()) return block ? it->second(block) : 0;
            if (DWORD(first) == 84082690 && block && block[0]) {
                *reinterpret_cast<int*>(block[0]) = pageKind_;
                return 1;
            }
            return 0;
        }
        case 1005: return INT_PTR(version_);
        case 1006: {
            auto it = call1006Texts_.find(first);
            if (it == call1006Texts_.end() || !second) return 0;
            // The plug-in's buffer holds 258 bytes.
            size_t length = std::min<size_t>(it->second.size(), 257);
            std::memcpy(reinterpret_cast<char*>(second), it->second.data(), length);
            reinterpret_cast<char*>(second)[length] = 0;
            return 1;
        }
        default: {
            auto it = callResults_.find(code);
            return it == callResults_.end() ? 0 : it->second;
        }
    }
}

LRESULT CALLBACK SimIde::mainWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && current) current->commands_.emplace_back(wParam, lParam);
    if (message == WM_SIZE && current && current->main_ == window) current->arrangeFrame();
    if (message == WM_CLOSE) {
        if (current) ++current->closeRequests_;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace trvsim
