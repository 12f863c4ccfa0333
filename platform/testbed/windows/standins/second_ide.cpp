// trv-second-ide.exe: another IDE with the plug-in, as the disassembly
// commands see one (second_ide.h). It ends when its frame is closed.
#include "second_ide.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    trvsim::makeSecondIde();
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
    return 0;
}
