// The log of debugging runs. The host starts the program under its debugger
// with CreateProcessA, takes its debug events with WaitForDebugEvent and
// detaches with DebugActiveProcessStop; the replacements of these three note
// which process is being debugged, write the run's start, its exceptions and
// its stop into the debug output's run text "outDbugHelpEdit", and give the
// frame its debugging border while the run lasts.
#pragma once

#include <windows.h>

#include <string>

// The program being debugged, as the host's CreateProcessA filled it in;
// process id 0 while there is no debugging run.
extern PROCESS_INFORMATION debuggeeInfo;
// The file name of its command line (GBK); "" while there is no run.
extern std::string debuggeeName;

// Empty the run text / append a text to it and scroll to its end; nothing
// when "outDbugHelpEdit" is no edit.
void clearDebugLog();
void appendDebugLog(const std::string& text);

// The description of an exception code (GBK).
std::string exceptionText(DWORD code);
// The log line of an exception raised at an address.
std::string exceptionLine(DWORD code, DWORD address);

BOOL WINAPI hookedCreateProcessA(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                                 LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                                 LPVOID environment, LPCSTR currentDirectory, LPSTARTUPINFOA startupInfo,
                                 LPPROCESS_INFORMATION processInformation);
BOOL WINAPI hookedWaitForDebugEvent(LPDEBUG_EVENT debugEvent, DWORD milliseconds);
BOOL WINAPI hookedDebugActiveProcessStop(DWORD processId);
