// Modules: the system DLLs are always loaded; other modules are files. A
// file holding "TRVSIM-MODULE <name>" stands for a module built into the sim
// (the toolkit stand-in); an ELF file is a real module of ours, opened with
// dlopen. GetProcAddress answers only a module's own exports. A built-in
// module may have an image: memory at its handle whose routines at fixed
// offsets are entered by a plain call (the BlackMoon compile routine).
#include <dlfcn.h>
#include <link.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>

#include "sim_state.h"

#include <xcgui.h>

namespace trvsim {

std::string executablePath();
void registerModules();

namespace {

struct Module {
    std::string name;        // base name as loaded, e.g. "user32.dll"
    std::string path;        // Windows path
    bool system = false;     // always loaded, never unloaded
    bool builtIn = false;    // exports come from the sim library
    bool loaded = false;
    int references = 0;
    void* library = nullptr;  // dlopen handle of an ELF module
    std::set<std::string> exports;
    // Its image (the handle), executable while the module is loaded.
    void* image = nullptr;
    size_t imageSize = 0;
};

HMODULE handleOf(const Module* module) {
    return reinterpret_cast<HMODULE>(module->image ? module->image : const_cast<Module*>(module));
}

const char* const kernel32Exports[] = {
    "GetLastError", "SetLastError", "GetCurrentThreadId", "GetCurrentProcessId", "GetCurrentProcess",
    "GetCurrentThread", "CreateThread", "GetExitCodeThread", "WaitForSingleObject", "WaitForMultipleObjects",
    "CloseHandle", "Sleep", "GetTickCount", "CreateEventA", "SetEvent", "ResetEvent", "CreateWaitableTimerA",
    "SetWaitableTimer", "CancelWaitableTimer", "GetModuleHandleA", "LoadLibraryA", "FreeLibrary", "GetProcAddress",
    "GetModuleFileNameA", "GetCurrentDirectoryA", "SetCurrentDirectoryA", "CreateFileA", "ReadFile", "WriteFile",
    "GetFileSize", "GetFileAttributesA", "GetFileAttributesExA", "DeleteFileA", "CreateDirectoryA", "LocalAlloc", "LocalFree", "LocalSize",
    "MultiByteToWideChar", "WideCharToMultiByte", "IsDBCSLeadByte", "lstrlenA", "GetPrivateProfileStringA",
    "WritePrivateProfileStringA", "FindFirstFileA", "FindNextFileA", "FindClose", "WinExec", "GlobalAlloc", "GlobalFree",
    "GlobalSize", "VirtualAlloc", "VirtualFree", "VirtualProtect", "VirtualQuery", "IsBadReadPtr", "CreateProcessA",
    "WaitForDebugEvent", "DebugActiveProcessStop", "ContinueDebugEvent", "GlobalLock", "GlobalUnlock",
    "GetModuleHandleExA", "FreeLibraryAndExitThread", "InitializeCriticalSection", "EnterCriticalSection",
    "LeaveCriticalSection", "DeleteCriticalSection", "OpenProcess", "VirtualAllocEx", "VirtualFreeEx", "WriteProcessMemory",
    "ReadProcessMemory",
};

const char* const user32Exports[] = {
    "RegisterClassA", "UnregisterClassA", "CreateWindowExA", "DestroyWindow", "IsWindow", "IsWindowVisible", "IsChild",
    "DefWindowProcA", "CallWindowProcA", "SendMessageA", "PostMessageA", "PostThreadMessageA", "PostQuitMessage",
    "GetMessageA", "PeekMessageA", "TranslateMessage", "DispatchMessageA", "MsgWaitForMultipleObjects",
    "GetDlgItem", "GetDlgCtrlID", "GetWindowLongA", "SetWindowLongA",
#if !defined(__i386__)
    "GetWindowLongPtrA", "SetWindowLongPtrA",
#endif
    "GetParent", "SetParent", "GetWindow", "GetAncestor", "GetDesktopWindow", "ShowWindow", "ShowWindowAsync", "GetWindowRect",
    "GetClientRect", "ClientToScreen", "GetCursorPos", "SetCursorPos", "MoveWindow", "SetWindowPos", "GetWindowTextA", "GetWindowTextLengthA", "SetWindowTextA",
    "GetClassNameA", "FindWindowA", "FindWindowExA", "EnumWindows", "EnumChildWindows", "GetWindowThreadProcessId",
    "SetLayeredWindowAttributes", "GetLayeredWindowAttributes", "UpdateWindow", "InvalidateRect", "MessageBoxA", "GetSystemMetrics", "GetClassLongA", "SetClassLongA", "CreateWindowExW",
    "GetSysColor", "LoadBitmapA", "CopyImage", "CopyIcon", "GetDC", "ReleaseDC", "WindowFromDC", "SetScrollInfo",
    "GetScrollInfo",
};

const char* const gdi32Exports[] = {"SetBkColor", "SetTextColor", "TextOutA", "GetBkColor", "GetTextColor",
                                   "GetObjectA", "DeleteObject"};

const char* const ole32Exports[] = {"CreateStreamOnHGlobal"};

const char* const oleaut32Exports[] = {"OleLoadPicture"};

const char* const ntdllExports[] = {"ZwProtectVirtualMemory"};

const char* const shlwapiExports[] = {"PathFindFileNameA", "PathFindExtensionA"};

const char* const toolkitExports[] = {
#define TRV_XCGUI_FUNCTION(result, name, parameters, arguments) #name,
#include <xcgui_functions.h>
#undef TRV_XCGUI_FUNCTION
};

std::vector<std::unique_ptr<Module>>& modules() {
    static auto* list = new std::vector<std::unique_ptr<Module>>;
    return *list;
}

std::mutex& modulesLock() {
    static auto* lock = new std::mutex;
    return *lock;
}

void addModule(const char* name, bool system, std::initializer_list<const char*> exports) {
    auto module = std::make_unique<Module>();
    module->name = name;
    module->system = system;
    module->builtIn = true;
    module->loaded = system;
    module->references = system ? 1 : 0;
    module->path = system ? std::string("C:\\Windows\\System32\\") + name : std::string();
    module->exports.insert(exports.begin(), exports.end());
    modules().push_back(std::move(module));
}

template <size_t N>
void addModule(const char* name, bool system, const char* const (&exports)[N]) {
    addModule(name, system, std::initializer_list<const char*>());
    modules().back()->exports.insert(std::begin(exports), std::end(exports));
}

std::string baseName(const std::string& path) {
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

Module* byName(const std::string& name, bool loadedOnly) {
    std::string wanted = lowerCase(baseName(name));
    if (wanted.find('.') == std::string::npos) wanted += ".dll";
    for (auto& module : modules())
        if (lowerCase(module->name) == wanted && (module->loaded || !loadedOnly)) return module.get();
    return nullptr;
}

HMODULE executableHandle() { return reinterpret_cast<HMODULE>(&modules()); }

// The module whose code or image holds the address; the executable's handle
// for an address of the program itself; null for other addresses.
HMODULE moduleHolding(const void* address) {
    for (auto& module : modules()) {
        auto* image = static_cast<const char*>(module->image);
        if (module->loaded && image && address >= image && address < image + module->imageSize)
            return handleOf(module.get());
    }
    Dl_info info;
    link_map* holder = nullptr;
    if (!dladdr1(address, &info, reinterpret_cast<void**>(&holder), RTLD_DL_LINKMAP) || !holder) return nullptr;
    for (auto& module : modules()) {
        link_map* own = nullptr;
        if (module->library && dlinfo(module->library, RTLD_DI_LINKMAP, &own) == 0 && own == holder)
            return handleOf(module.get());
    }
    if (!holder->l_prev) return executableHandle();  // the program heads the list of loaded objects
    Dl_info self;
    if (dladdr(reinterpret_cast<void*>(&registerModules), &self) && self.dli_fbase == info.dli_fbase)
        notSimulated("telling which system DLL holds an address");
    return nullptr;
}

Module* byHandle(HMODULE handle) {
    for (auto& module : modules())
        if (handleOf(module.get()) == handle && module->loaded) return module.get();
    return nullptr;
}

std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string inCurrentDirectory(const std::string& name) {
    char current[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, current);
    return std::string(current) + "\\" + name;
}

// The full path of a module: a path is taken as it is (a relative one
// against the current directory); a bare name is looked for in the
// executable's directory, then in the current directory.
std::string locate(const std::string& name) {
    if (name.find('\\') != std::string::npos || name.find('/') != std::string::npos) {
        if (GetFileAttributesA(name.c_str()) == INVALID_FILE_ATTRIBUTES) return {};
        bool absolute = name[0] == '\\' || (name.size() > 1 && name[1] == ':');
        return absolute ? name : inCurrentDirectory(name);
    }
    std::string besideExecutable = directoryOf(executablePath()) + "\\" + name;
    if (GetFileAttributesA(besideExecutable.c_str()) != INVALID_FILE_ATTRIBUTES) return besideExecutable;
    if (GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES) return inCurrentDirectory(name);
    return {};
}

// Calls of the BlackMoon compile routine: the path text and the second argument.
std::mutex& compilesLock() {
    static auto* lock = new std::mutex;
    return *lock;
}

std::vector<std::pair<std::string, INT_PTR>>& compiles() {
    static auto* list = new std::vector<std::pair<std::string, INT_PTR>>;
    return *list;
}

void WINAPI blackMoonCompile(const char* path, INT_PTR second) {
    std::lock_guard<std::mutex> held(compilesLock());
    compiles().emplace_back(path ? path : "", second);
}

// Gives a built-in module an image of `size` bytes whose code at `offset`
// jumps to `routine` (arguments and return address untouched); every other
// byte is a breakpoint, and the image is no memory at all while the module
// is not loaded.
void addImage(Module& module, size_t size, size_t offset, void* routine) {
    void* image = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (image == MAP_FAILED) {
        std::fprintf(stderr, "sim: no memory for the image of %s\n", module.name.c_str());
        std::abort();
    }
    auto* at = static_cast<unsigned char*>(image);
    std::memset(at, 0xCC, size);
    at += offset;
#if defined(__x86_64__)
    const unsigned char load[] = {0x48, 0xB8};  // mov rax, routine
#elif defined(__i386__)
    const unsigned char load[] = {0xB8};  // mov eax, routine
#else
#error "module images are written for x86 only"
#endif
    const unsigned char jump[] = {0xFF, 0xE0};  // jmp rax / jmp eax
    std::memcpy(at, load, sizeof load);
    std::memcpy(at + sizeof load, &routine, sizeof routine);
    std::memcpy(at + sizeof load + sizeof routine, jump, sizeof jump);
    mprotect(image, size, PROT_NONE);
    module.image = image;
    module.imageSize = size;
}

void updateImageAccess(const Module& module) {
    if (module.image) mprotect(module.image, module.imageSize, module.loaded ? PROT_READ | PROT_EXEC : PROT_NONE);
}

}  // namespace

SIMAPI std::vector<std::pair<std::string, INT_PTR>> blackMoonCompiles() {
    std::lock_guard<std::mutex> held(compilesLock());
    return compiles();
}

SIMAPI void clearBlackMoonCompiles() {
    std::lock_guard<std::mutex> held(compilesLock());
    compiles().clear();
}

void registerModules() {
    addModule("kernel32.dll", true, kernel32Exports);
    addModule("user32.dll", true, user32Exports);
    addModule("shlwapi.dll", true, shlwapiExports);
    addModule("gdi32.dll", true, gdi32Exports);
    addModule("ntdll.dll", true, ntdllExports);
    addModule("ole32.dll", true, ole32Exports);
    addModule("oleaut32.dll", true, oleaut32Exports);
    addModule("XCGUI.dll", false, toolkitExports);
    // Another vendor's compile plug-in: no exports, its compile routine 0x16D0 bytes after its handle.
    addModule("BlackMoon.fne", false, {});
    addImage(*modules().back(), 0x2000, 0x16D0, reinterpret_cast<void*>(&blackMoonCompile));
}

}  // namespace trvsim

using namespace trvsim;

SIMAPI HMODULE WINAPI GetModuleHandleA(LPCSTR name) {
    std::lock_guard<std::mutex> held(modulesLock());
    if (!name) return executableHandle();
    Module* module = byName(name, true);
    if (!module) setLastError(ERROR_MOD_NOT_FOUND);
    return module ? handleOf(module) : nullptr;
}

SIMAPI BOOL WINAPI GetModuleHandleExA(DWORD flags, LPCSTR name, HMODULE* result) {
    if (!result) {
        setLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (flags & GET_MODULE_HANDLE_EX_FLAG_PIN) notSimulated("pinning a module");
    std::lock_guard<std::mutex> held(modulesLock());
    HMODULE found = nullptr;
    if (flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS)
        found = moduleHolding(name);
    else if (!name)
        found = executableHandle();
    else if (Module* module = byName(name, true))
        found = handleOf(module);
    *result = found;
    if (!found) {
        setLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    Module* module = byHandle(found);
    if (module && !module->system && !(flags & GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT)) ++module->references;
    return TRUE;
}

SIMAPI HMODULE WINAPI LoadLibraryA(LPCSTR name) {
    if (!name || !*name) {
        setLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    {
        std::lock_guard<std::mutex> held(modulesLock());
        if (Module* module = byName(name, true)) {
            if (!module->system) ++module->references;
            return handleOf(module);
        }
    }
    std::string path = locate(name);
    std::string host = path.empty() ? std::string() : hostPathOf(path);
    std::ifstream file(host, std::ios::binary);
    if (host.empty() || !file) {
        setLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    std::string head(64, '\0');
    file.read(head.data(), head.size());
    head.resize(size_t(file.gcount()));

    const std::string marker = "TRVSIM-MODULE ";
    if (head.compare(0, marker.size(), marker) == 0) {
        std::string standsFor = head.substr(marker.size());
        standsFor = standsFor.substr(0, standsFor.find_first_of("\r\n"));
        std::lock_guard<std::mutex> held(modulesLock());
        Module* module = byName(standsFor, false);
        if (!module || !module->builtIn) {
            setLastError(ERROR_MOD_NOT_FOUND);
            return nullptr;
        }
        module->loaded = true;
        module->path = path;
        ++module->references;
        updateImageAccess(*module);
        return handleOf(module);
    }
    if (head.compare(0, 4, "\x7F" "ELF") != 0) {
        setLastError(193);  // ERROR_BAD_EXE_FORMAT
        return nullptr;
    }
    // dlopen runs the module's constructors, which may call back into the sim.
    void* library = dlopen(host.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "sim: LoadLibraryA(%s): %s\n", name, dlerror());
        setLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    std::lock_guard<std::mutex> held(modulesLock());
    auto module = std::make_unique<Module>();
    module->name = baseName(path);
    module->path = path;
    module->loaded = true;
    module->references = 1;
    module->library = library;
    Module* added = module.get();
    modules().push_back(std::move(module));
    return reinterpret_cast<HMODULE>(added);
}

SIMAPI BOOL WINAPI FreeLibrary(HMODULE handle) {
    void* library = nullptr;
    {
        std::lock_guard<std::mutex> held(modulesLock());
        if (handle == executableHandle()) return TRUE;  // the program stays
        Module* module = byHandle(handle);
        if (!module) {
            setLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        if (module->system || --module->references > 0) return TRUE;
        module->loaded = false;
        updateImageAccess(*module);
        library = module->library;
        if (library) {
            auto& list = modules();
            for (auto it = list.begin(); it != list.end(); ++it)
                if (it->get() == module) {
                    list.erase(it);
                    break;
                }
        }
    }
    if (library) dlclose(library);  // runs the module's destructors
    return TRUE;
}

SIMAPI FARPROC WINAPI GetProcAddress(HMODULE handle, LPCSTR name) {
    std::lock_guard<std::mutex> held(modulesLock());
    Module* module = byHandle(handle);
    if (!module || !name) {
        setLastError(module ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return nullptr;
    }
    void* address = nullptr;
    if (module->library) {
        // An ELF name cannot hold "@" (the linker reads a version there): a
        // decorated name such as "_Disasm@4" is exported with "$" in its place.
        std::string elfName = name;
        std::replace(elfName.begin(), elfName.end(), '@', '$');
        address = dlsym(module->library, elfName.c_str());
    } else if (module->exports.count(name))
        address = dlsym(RTLD_DEFAULT, name);
    if (!address) setLastError(ERROR_PROC_NOT_FOUND);
    return reinterpret_cast<FARPROC>(address);
}

SIMAPI DWORD WINAPI GetModuleFileNameA(HMODULE handle, LPSTR buffer, DWORD size) {
    std::string path;
    {
        std::lock_guard<std::mutex> held(modulesLock());
        if (!handle || handle == reinterpret_cast<HMODULE>(&modules())) {
            path = executablePath();
        } else if (Module* module = byHandle(handle)) {
            path = module->path;
        } else {
            setLastError(ERROR_MOD_NOT_FOUND);
            return 0;
        }
    }
    if (!buffer || size == 0) return 0;
    DWORD length = DWORD(std::min<size_t>(path.size(), size - 1));
    std::memcpy(buffer, path.data(), length);
    buffer[length] = 0;
    if (length < path.size()) setLastError(ERROR_INSUFFICIENT_BUFFER);
    return length;
}
