/* trv-library.dll: a library that imports nothing, so that loading and
   freeing a copy of it raises exactly one debug event each. */
#include <windows.h>

BOOL WINAPI DllEntry(HINSTANCE instance, DWORD reason, LPVOID reserved) { return TRUE; }
