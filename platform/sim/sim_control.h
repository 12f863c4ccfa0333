// What the simulated IDE and the tests use to set up and inspect the simulated
// platform. The plug-in never sees this header.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace trvsim {

// Files: a Windows directory (GBK, e.g. "C:\EIDE") stands for a host folder.
// Paths outside it do not exist. The current directory starts there.
SIMAPI void mapRunDirectory(const std::string& windowsPath, const std::string& hostFolder,
                            const std::string& executableName);
SIMAPI std::string runDirectory();  // the Windows path given above
// Host path of a Windows path (relative ones against the current directory);
// empty when the path lies outside the mapped directory.
SIMAPI std::string hostPathOf(const std::string& windowsPath);
// Another Windows directory that stands for a host folder (a folder the IDE
// compiles into, say); forgotten when the run directory is mapped anew.
SIMAPI void mapFolder(const std::string& windowsPath, const std::string& hostFolder);

// Text conversion between the host code page (GBK) and UTF-8 / UTF-16.
SIMAPI std::string gbkToUtf8(const std::string& gbk);
SIMAPI std::string utf8ToGbk(const std::string& utf8);
SIMAPI std::u16string gbkToUtf16(const std::string& gbk);
SIMAPI std::string utf16ToGbk(const std::u16string& text);

// Window calls in the order they were made (ShowWindow, SetParent, ...).
struct JournalRecord {
    std::string call;
    HWND window;
    INT_PTR argument;
};
SIMAPI std::vector<JournalRecord> journalRecords();
SIMAPI void clearJournal();

// Threads started with CreateThread that have not ended yet.
SIMAPI int runningThreadCount();
// Pumps the calling thread's messages until every CreateThread thread has
// ended or the time is up; true when none is left.
SIMAPI bool waitForThreads(DWORD milliseconds);
// Pumps the calling thread's messages for the given time.
SIMAPI void pumpMessages(DWORD milliseconds);

// A Notepad window of another process, with its edit as first child,
// served by a thread of its own.
SIMAPI HWND openNotepad(const std::string& titleGbk);
SIMAPI void closeNotepad(HWND notepad);

// Message boxes shown, in order, and the button the user presses (IDOK at first).
struct MessageBoxRecord {
    std::string text;     // GBK
    std::string caption;  // GBK
    UINT type;
};
SIMAPI std::vector<MessageBoxRecord> messageBoxes();
SIMAPI void answerMessageBoxes(int button);
// Command lines started with WinExec (GBK), in order; nothing is run.
SIMAPI std::vector<std::string> commandLines();
SIMAPI void clearShellRecords();

// Programs started with CreateProcessA, and processes they started. A
// program runs nothing of its own: its debug events are the ones posted for
// it. `debugger` is the thread debugging it (0: none).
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
SIMAPI std::vector<ProgramRecord> programs();
// Queues a debug event for the thread debugging the event's process (its
// WaitForDebugEvent takes it); false, and nothing queued, when that process
// is not being debugged.
SIMAPI bool postDebugEvent(const DEBUG_EVENT& event);
// A process that a program starts; debugged by the program's debugger when
// the program was started with DEBUG_PROCESS. Its id, or 0 when the program
// is not running.
SIMAPI DWORD startChildProcess(DWORD parentProcessId);

// Calls of the BlackMoon compile plug-in's compile routine (the code 0x16D0
// bytes after the handle of "BlackMoon.fne", stdcall): the path text it was
// given (GBK) and its second argument, in order.
SIMAPI std::vector<std::pair<std::string, INT_PTR>> blackMoonCompiles();
SIMAPI void clearBlackMoonCompiles();

// Destroys every window of the calling thread and forgets the window classes
// registered by modules (the system classes stay).
SIMAPI void destroyThreadWindows();

// Drawing: texts drawn with TextOutA, in order, with the colours of their
// device context (0 as window: the screen).
struct PaintedText {
    HWND window;
    int x, y;
    std::string text;  // GBK, the bytes drawn
    COLORREF background, colour;
};
SIMAPI std::vector<PaintedText> paintedTexts();
SIMAPI void clearPaintedTexts();
// A bitmap resource of a module (the executable: GetModuleHandleA(nullptr)),
// for LoadBitmapA: light grey, of this size and colour depth (24 or 32).
SIMAPI void addBitmapResource(HMODULE module, int id, int width, int height, int bitsPerPixel);
// Whether the window's procedure is another than its class's.
SIMAPI bool isSubclassed(HWND window);

}  // namespace trvsim
