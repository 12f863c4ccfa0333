// Process-wide state of the simulated Win32 layer: windows, classes, thread
// message queues and kernel objects. One lock guards all of it; window
// procedures are always called with the lock released.
#pragma once

#include <windows.h>

#include "../sim_control.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace trvsim {

using Clock = std::chrono::steady_clock;

// State a control class keeps per window (edit text selection, tree items...).
struct ControlState {
    virtual ~ControlState() = default;
};

struct Window {
    HWND handle{};
    std::string className;  // as registered
    std::string title;      // GBK
    DWORD style = 0;
    DWORD exStyle = 0;
    int id = 0;
    HWND parent{};  // the desktop for top-level windows; 0 for the desktop only
    HWND owner{};
    std::vector<HWND> children;  // z-order, topmost first
    RECT rect{};                 // in the parent's client coordinates
    WNDPROC procedure{};
    HINSTANCE instance{};
    LONG_PTR userData = 0;
    DWORD threadId = 0;
    DWORD processId = 0;
    bool layeredSet = false;
    COLORREF layeredKey = 0;
    BYTE layeredAlpha = 0;
    DWORD layeredFlags = 0;
    bool destroying = false;
    bool needsPaint = false;  // shown, resized or invalidated since its last WM_PAINT
    std::map<std::string, HANDLE> properties;
    std::shared_ptr<ControlState> control;
};

struct WindowClass {
    std::string name;
    WNDPROC procedure{};
    UINT style = 0;
    HINSTANCE instance{};
    DWORD processId = 0;  // the process that registered it; 0 for the system's classes
};

struct SentMessage {
    HWND window{};
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LRESULT result = 0;
    bool done = false;
};

struct ThreadObject;

struct ThreadQueue {
    std::shared_ptr<ThreadObject> thread;  // the thread that owns the queue
    DWORD threadId = 0;
    DWORD processId = 0;
    bool alive = true;
    std::deque<SentMessage*> sent;
    std::deque<MSG> posted;
    bool quitPosted = false;
    int quitCode = 0;
};

enum class KernelKind { Event, Timer, Thread, File, Process, Snapshot };

struct KernelObject {
    KernelKind kind;
    explicit KernelObject(KernelKind k) : kind(k) {}
    virtual ~KernelObject() = default;
};

struct EventObject : KernelObject {
    EventObject() : KernelObject(KernelKind::Event) {}
    bool manualReset = false;
    bool signaled = false;
};

struct TimerObject : KernelObject {
    TimerObject() : KernelObject(KernelKind::Timer) {}
    bool manualReset = false;
    bool active = false;
    bool signaled = false;
    Clock::time_point due{};
    std::chrono::milliseconds period{0};
};

// How a thread is held: the holder signals it and it parks in its signal
// handler, whose context it shares until it is resumed. Atomics, not the
// state's lock, which a held thread may own.
struct ThreadHold {
    int systemId = 0;      // the thread's Linux id once it runs
    int ended = 0;         // the thread runs no more code
    int suspendCount = 0;  // SuspendThread's count
    unsigned requested = 0;  // each suspension from 0 asks the thread to park again
    unsigned parkedFor = 0;  // the request it last parked for
    void* context = nullptr;  // its signal context while parked
};

struct ThreadObject : KernelObject {
    ThreadObject() : KernelObject(KernelKind::Thread) {}
    DWORD threadId = 0;
    bool finished = false;
    DWORD exitCode = STILL_ACTIVE;
    ThreadHold hold;
};

struct FileObject : KernelObject {
    FileObject() : KernelObject(KernelKind::File) {}
    int descriptor = -1;
};

// A process or its first thread, of a program started with CreateProcessA.
struct ProgramObject : KernelObject {
    ProgramObject() : KernelObject(KernelKind::Process) {}
    DWORD processId = 0;
    bool thread = false;
};

struct State {
    std::mutex lock;
    std::condition_variable changed;  // any queue or kernel object changed

    std::unordered_map<UINT_PTR, std::unique_ptr<Window>> windows;  // the desktop among them
    HWND foreground{};           // the last window brought to the foreground
    std::map<std::string, WindowClass> classes;  // key: see classKey
    UINT_PTR nextWindowHandle = 0x10010;

    std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>> queues;
    DWORD nextThreadId = 0x1000;

    std::unordered_map<UINT_PTR, std::shared_ptr<KernelObject>> kernelObjects;
    UINT_PTR nextKernelHandle = 0x100;
    int runningThreads = 0;

    std::vector<JournalRecord> journal;
};

State& state();

// Lock-held helpers.
Window* findWindow(HWND window);
// The window, or nullptr with the last error ERROR_INVALID_WINDOW_HANDLE.
Window* liveWindow(HWND window);
// The window is to get WM_PAINT when its thread's queue is next empty.
void invalidate(Window& w);
// Whether a shown window of the queue's thread waits for WM_PAINT.
bool hasPaint(const ThreadQueue& queue);
// The desktop window, parent of the top-level windows (a constant handle).
HWND desktopWindow();
// Whether the window is a top-level window: a child of the desktop.
bool isTopLevel(const Window& w);
// Moves a window among its siblings as SetWindowPos does with `insertAfter`
// (HWND_TOP, HWND_BOTTOM, HWND_TOPMOST, HWND_NOTOPMOST or a sibling that is
// not the window itself); also links a window not yet among its parent's
// children. Topmost windows stay above the others of the top level.
void placeInZOrder(Window& w, HWND insertAfter);
// Makes the window the child of `parent` on top of its new siblings, as
// SetParent does.
void moveToParent(Window& w, Window& parent);
ThreadQueue& currentQueue();  // creates the calling thread's queue on first use
std::string lowerCase(std::string text);
// A process's classes are its own, as under Windows; the system's serve every
// process. The key of a class in State::classes, and the class a process
// finds by its name (its own first); null when none.
std::string classKey(const std::string& name, DWORD processId);
WindowClass* findClass(const std::string& name, DWORD processId);

// Calls a window procedure directly on the calling thread.
LRESULT callProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Sends without passing through the exported SendMessageA (the system's own
// sends, as in GetWindowTextA, are not seen by hooks on SendMessageA).
LRESULT sendInternal(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Serves the sent messages waiting for the calling thread; lock held on entry
// and exit, released around each call.
void serveSentMessages(std::unique_lock<std::mutex>& held, ThreadQueue& queue);
// Hands a message taken from the calling thread's queue to its WH_GETMESSAGE
// hooks; lock not held.
void runMessageHooks(MSG* message, bool removed);
// Marks the calling thread's queue dead and fails the sends waiting on it.
void retireCurrentQueue();

// The Windows path of the program the calling thread's process runs; empty
// for the IDE's own process.
extern thread_local std::string processImage;
// The image of a running program started with CreateProcessA (a child's is
// its parent's); empty when none runs with that id. Lock not held.
std::string runningProgramImage(DWORD processId);
// A process ends: its memory goes.
void releaseProcessMemory(DWORD processId);

// Adds a kernel object under a new handle; lock held.
HANDLE addKernelObject(std::shared_ptr<KernelObject> object);
// Thread handles that can be suspended, and the calling thread's start and
// end as a thread that can be held (threads.cpp).
void addThreadHandle(HANDLE handle, std::shared_ptr<ThreadObject> thread);
void forgetThreadHandle(HANDLE handle);
void startHoldableThread(std::shared_ptr<ThreadObject> thread);
void endHoldableThread();

void journal(const char* call, HWND window, INT_PTR argument);
void setLastError(DWORD error);
// Ends the process with a message: the sim does not simulate this use.
[[noreturn]] void notSimulated(const char* what);

// Defines an exported function that the plug-in redirects with an inline
// hook, as the system's own functions begin: with a real entry sequence that
// the hook engine decodes and moves to its trampoline. The exported name is a
// stub of that sequence, which undoes it and jumps to the compiled body:
//     SIM_HOOKABLE(FRAME, DWORD, GetSysColor)(int index) { ... }
// Every caller, through the PLT or GetProcAddress, enters at the stub.
#define SIM_HOOKABLE(entry, Result, name)                   \
    asm(".pushsection .text\n"                              \
        ".globl " #name "\n"                                \
        ".type " #name ", @function\n"                      \
        ".p2align 4\n" #name ":\n" SIM_ENTRY_##entry        \
        "jmp " #name "Body\n"                               \
        ".size " #name ", . - " #name "\n"                  \
        ".popsection\n");                                   \
    extern "C" __attribute__((visibility("hidden"))) Result WINAPI name##Body

// The entry sequences, each followed by the instructions that undo it; as
// bytes, so that the assembler picks no other encoding.
#if defined(__i386__)
// The Windows hot-patch prologue: mov edi,edi; push ebp; mov ebp,esp | pop ebp.
#define SIM_ENTRY_FRAME ".byte 0x8B,0xFF, 0x55, 0x8B,0xEC\n .byte 0x5D\n"
// The same with room for locals: ...; push ecx; push ecx | pop ecx; pop ecx; pop ebp.
#define SIM_ENTRY_LOCALS ".byte 0x8B,0xFF, 0x55, 0x8B,0xEC, 0x51, 0x51\n .byte 0x59, 0x59, 0x5D\n"
// Wine's user32 SendMessageA, which aligns the stack: lea ecx,[esp+4];
// and esp,-16 | lea esp,[ecx-4].
#define SIM_ENTRY_REALIGNING ".byte 0x8D,0x4C,0x24,0x04, 0x83,0xE4,0xF0\n .byte 0x8D,0x61,0xFC\n"
#elif defined(__x86_64__)
// endbr64; push rbp; mov rbp,rsp | pop rbp.
#define SIM_ENTRY_FRAME ".byte 0xF3,0x0F,0x1E,0xFA, 0x55, 0x48,0x89,0xE5\n .byte 0x5D\n"
// push rbp; mov rbp,rsp; sub rsp,16 | leave.
#define SIM_ENTRY_LOCALS ".byte 0x55, 0x48,0x89,0xE5, 0x48,0x83,0xEC,0x10\n .byte 0xC9\n"
// push rbp; mov rbp,rsp; and rsp,-16 | leave.
#define SIM_ENTRY_REALIGNING ".byte 0x55, 0x48,0x89,0xE5, 0x48,0x83,0xE4,0xF0\n .byte 0xC9\n"
#endif

// Registers a window class of the system with its procedure.
void registerWindowClass(const char* name, WNDPROC procedure);
// Set while registerWindowClass registers: the class serves every process.
extern thread_local bool registeringSystemClass;
// Registers the built-in window classes of the system controls.
void registerSystemClasses();
void registerEditClass();

}  // namespace trvsim
