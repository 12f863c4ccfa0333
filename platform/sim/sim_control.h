// What the tests use to set up and inspect the simulated platform beyond
// what both test beds offer. The plug-in never sees this header.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "../testbed/testbed_control.h"

namespace trvsim {

// Another Windows directory that stands for a host folder (a folder the IDE
// compiles into, say); forgotten when the run directory is mapped anew.
SIMAPI void mapFolder(const std::string& windowsPath, const std::string& hostFolder);

// Window calls in the order they were made (ShowWindow, SetParent, ...).
struct JournalRecord {
    std::string call;
    HWND window;
    INT_PTR argument;
};
SIMAPI std::vector<JournalRecord> journalRecords();
SIMAPI void clearJournal();

// The screen's size in pixels (GetSystemMetrics); 1920 × 1080 at first.
SIMAPI void setScreenSize(int width, int height);

// Threads started with CreateThread that have not ended yet.
SIMAPI int runningThreadCount();

// The disk takes only `bytes` more bytes of WriteFile (a write past them
// writes what fits and fails with ERROR_DISK_FULL); -1 lifts the limit.
SIMAPI void limitFileWrites(long long bytes);

// The button the user presses in message boxes (IDOK at first).
SIMAPI void answerMessageBoxes(int button);
SIMAPI void clearShellRecords();
SIMAPI void clearPaintedTexts();
SIMAPI void clearBlackMoonCompiles();

// Runs `work` on a thread that stands for the process `processId` (its
// GetCurrentProcessId, the owner of the windows it makes) and waits for it,
// serving the calling thread's messages meanwhile.
SIMAPI void runInProcess(DWORD processId, const std::function<void()>& work);

}  // namespace trvsim
