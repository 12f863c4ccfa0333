// The test bed's set-up calls that the simulated platform answers from its
// own state: it sees every module's calls anyway, and its module files are
// marker files that stand for modules built into it.
#include <windows.h>

#include "../sim_control.h"

namespace trvsim {

namespace {

bool writeFile(const std::string& pathGbk, const std::string& content) {
    HANDLE file = CreateFileA(pathGbk.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    BOOL good = WriteFile(file, content.data(), DWORD(content.size()), &written, nullptr);
    CloseHandle(file);
    return good && written == content.size();
}

}  // namespace

SIMAPI void observeModule(HMODULE) {}

void endPrograms();      // debug.cpp
void closeSecondIdes();  // processes.cpp

SIMAPI void clearRecords() {
    endPrograms();
    closeSecondIdes();
    clearJournal();
    clearPaintedTexts();
    clearBlackMoonCompiles();
    clearShellRecords();
}

// A program of the simulated platform runs nothing of its own: its debug
// events are its start's (debug.cpp) and the ones posted for it.
SIMAPI bool writeProgramFile(const std::string& pathGbk) { return writeFile(pathGbk, "MZ simulated program\n"); }

SIMAPI bool installBlackMoon(const std::string& pathGbk) {
    return writeFile(pathGbk, "TRVSIM-MODULE BlackMoon.fne\n");
}

}  // namespace trvsim
