// Parts of the Windows test bed still to come: each fails loudly.
#include <cstdio>
#include <cstdlib>

#include "testbed_control.h"

namespace trvsim {

namespace {
[[noreturn]] void missing(const char* what) {
    std::fprintf(stderr, "windows test bed: %s is not available yet\n", what);
    std::abort();
}
}  // namespace

HWND openNotepad(const std::string&) { missing("Notepad"); }
void closeNotepad(HWND) { missing("Notepad"); }
std::vector<ProgramRecord> programs() { return {}; }
bool writeProgramFile(const std::string&) { missing("the debugged program"); }
bool postDebugEvent(const DEBUG_EVENT&) { missing("the debugged program"); }
DWORD startChildProcess(DWORD) { missing("the debugged program"); }
bool installBlackMoon(const std::string&) { missing("the BlackMoon plug-in"); }
std::vector<std::pair<std::string, INT_PTR>> blackMoonCompiles() { return {}; }

}  // namespace trvsim
