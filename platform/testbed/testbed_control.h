// What the simulated IDE uses to set up and observe the platform it runs on.
// Both platforms provide it: the simulated Win32 from its own state, the
// Windows test bed by real means (the plug-in's imports replaced, programs
// of our own standing in for Notepad, the debugged program and the BlackMoon
// plug-in). The plug-in never sees this header.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "testbed_api.h"

namespace trvsim {

// UTF-16 text as the platform's wide functions take it.
using WString = std::basic_string<WCHAR>;
// An ASCII text (names of elements, resources) as UTF-16.
inline WString ascii(const char* text) { return WString(text, text + std::char_traits<char>::length(text)); }

// Files: the IDE's folder, seen by the plug-in as a Windows directory (GBK,
// e.g. "C:\EIDE"), becomes the current directory. The simulated platform maps
// that directory onto a host folder; on Windows both are the same folder.
TESTBED_API void mapRunDirectory(const std::string& windowsPath, const std::string& hostFolder,
                                 const std::string& executableName);
TESTBED_API std::string runDirectory();  // the Windows path given above
// Host path of a Windows path (relative ones against the current directory);
// empty when the path lies outside the mapped directory.
TESTBED_API std::string hostPathOf(const std::string& windowsPath);

// Text conversion between the host code page (GBK) and UTF-8 / UTF-16.
TESTBED_API std::string gbkToUtf8(const std::string& gbk);
TESTBED_API std::string utf8ToGbk(const std::string& utf8);
TESTBED_API WString gbkToUtf16(const std::string& gbk);
TESTBED_API std::string utf16ToGbk(const WString& text);

// Starts observing a module the IDE loaded (the plug-in): the threads it
// starts, the message boxes it shows, the command lines it runs, the window
// classes it registers. The simulated platform sees these for every module.
TESTBED_API void observeModule(HMODULE module);
// Pumps the calling thread's messages until no more than `left` of the
// threads an observed module started run, or the time is up; true when so.
TESTBED_API bool waitForThreads(DWORD milliseconds, int left = 0);
// The threads observed modules started that still run.
TESTBED_API int runningThreadCount();
// Pumps the calling thread's messages for the given time.
TESTBED_API void pumpMessages(DWORD milliseconds);
// Destroys every window of the calling thread and forgets the window classes
// that observed modules registered (the system classes stay).
TESTBED_API void destroyThreadWindows();
// Forgets what was recorded of the IDE (texts drawn, BlackMoon compiles,
// message boxes, command lines, the platform's own records of window calls)
// and ends the programs it debugged.
TESTBED_API void clearRecords();

// A Notepad window of another process, with its edit as first child.
TESTBED_API HWND openNotepad(const std::string& titleGbk);
TESTBED_API void closeNotepad(HWND notepad);

// Message boxes shown, in order (the user presses OK).
struct MessageBoxRecord {
    std::string text;     // GBK
    std::string caption;  // GBK
    UINT type;
};
TESTBED_API std::vector<MessageBoxRecord> messageBoxes();
// Command lines started with WinExec (GBK), in order; nothing is run.
TESTBED_API std::vector<std::string> commandLines();
// Shell calls, in order (nothing is opened or shown): ShellExecuteA with its
// verb, file, parameters, directory and show command; ShellAboutA with its
// title as `file` and its other text as `parameters`.
struct ShellCallRecord {
    std::string function;
    std::string verb, file, parameters, directory;  // GBK
    int show;
};
TESTBED_API std::vector<ShellCallRecord> shellCalls();

// Open-file dialogs shown (GetOpenFileNameA), in order: title, filter (its
// texts joined by "|"), flags, initial directory, buffer size (all GBK).
// The user answers each with the path last given to answerOpenFileDialogs
// (confirmed, even blank), or cancels it, as at the start.
struct OpenFileDialogRecord {
    std::string title, filter;
    DWORD flags;
    std::string initialDirectory;
    DWORD bufferSize;
};
TESTBED_API std::vector<OpenFileDialogRecord> openFileDialogs();
TESTBED_API void answerOpenFileDialogs(bool confirm, const std::string& pathGbk);

// Programs started with CreateProcessA, and processes they started.
// `debugger` is the thread debugging it (0: none).
struct ProgramRecord {
    DWORD processId;
    DWORD threadId;
    DWORD parentProcessId;  // 0 for a program started with CreateProcessA
    std::string image;        // GBK Windows path of the program file; empty for a child
    std::string commandLine;  // GBK
    std::string currentDirectory;
    DWORD debugger;
    bool exited;
};
TESTBED_API std::vector<ProgramRecord> programs();
// The program file the IDE "compiles" for a debugging run: written to the
// Windows path given (GBK); false when it cannot be written.
TESTBED_API bool writeProgramFile(const std::string& pathGbk);
// A program started under a debugger starts as under Windows: its debugger
// takes the process's creation, the loads of the system DLLs, the loader's
// breakpoint, then the program's own start (a second thread, its library)
// and last its word that it is ready, a debug string: `programStarted` tells
// that event. From then on the program raises what it is asked to, and it is
// among `programs()` (the simulated platform lists it from its creation).
TESTBED_API bool programStarted(const DEBUG_EVENT& event);
// Makes the running program raise a debug event for its debugger (the
// thread debugging it takes it with WaitForDebugEvent): an exception with
// its code and address, or one of the events 2 to 8 (`code` of the event).
// False, and nothing raised, when that process is not being debugged.
TESTBED_API bool postDebugEvent(const DEBUG_EVENT& event);
// Makes the running program start a process of its own (false when it is
// not running). The child is debugged by the program's debugger when the
// program was started with DEBUG_PROCESS: its start then comes to the
// debugger as the program's did, and the child is among `programs()` once
// its word that it is ready was taken (at once when it is not debugged).
TESTBED_API bool startChildProcess(DWORD parentProcessId);

// Makes the running program call a command of a support library, as a
// program written in the host language does (library_command.h): from its
// own process, on its own code at programCodeAddress. Returns once the
// command's routine returned, the calling thread's messages served
// meanwhile; false when the program is not running or the command was not
// called.
TESTBED_API bool callLibraryCommand(DWORD processId, const std::string& modulePathGbk, const std::string& commandGbk,
                                    const std::vector<INT>& arguments);

// Another IDE with the plug-in, in a process of its own (second_ide.h); its
// top-level window. Closed with the IDE's records (clearRecords).
TESTBED_API HWND openSecondIde();

// Calls of the BlackMoon compile plug-in's compile routine (the code 0x16D0
// bytes after the handle of "BlackMoon.fne", stdcall): the path text it was
// given (GBK) and its second argument, in order. `installBlackMoon` puts the
// plug-in's module file at the Windows path given.
TESTBED_API bool installBlackMoon(const std::string& pathGbk);
TESTBED_API std::vector<std::pair<std::string, INT_PTR>> blackMoonCompiles();

// Drawing: texts drawn with TextOutA, in order, with the colours of their
// device context (0 as window: the screen).
struct PaintedText {
    HWND window;
    int x, y;
    std::string text;  // GBK, the bytes drawn
    COLORREF background, colour;
};
TESTBED_API std::vector<PaintedText> paintedTexts();
// A bitmap resource of the executable, for LoadBitmapA: light grey, of this
// size and colour depth. The Windows test bed's executable carries it.
TESTBED_API void addBitmapResource(HMODULE module, int id, int width, int height, int bitsPerPixel);
// Whether the window's procedure is another than its class's.
TESTBED_API bool isSubclassed(HWND window);

}  // namespace trvsim
