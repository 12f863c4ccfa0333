/* BlackMoon.fne: the BlackMoon compile plug-in of the Windows test bed. Its
   compile routine lies 0x16D0 bytes after its module handle, as in the
   vendor's module; it records each call's path text and second argument in
   a table the IDE reads through the export "compiles". Built without a C
   run-time library: the image is its code alone, so the offset holds. */
#include <windows.h>

#define MAX_COMPILES 64

struct CompileRecord {
    char path[260];
    INT_PTR second;
};

__declspec(dllexport) struct {
    LONG count;
    struct CompileRecord records[MAX_COMPILES];
} compiles;

void WINAPI recordCompile(const char* path, INT_PTR second) {
    LONG index = InterlockedIncrement(&compiles.count) - 1;
    if (index >= MAX_COMPILES) return;
    struct CompileRecord* record = &compiles.records[index];
    int i = 0;
    for (; path && path[i] && i < (int)sizeof record->path - 1; ++i) record->path[i] = path[i];
    record->path[i] = 0;
    record->second = second;
}

/* The image's code starts with the entry point's page: breakpoints up to the
   compile routine's offset, where a jump leads to the recorder. */
__asm__(".section .init,\"x\"\n"
        "imageCode:\n"
        ".fill 0x6D0, 1, 0xCC\n"
        ".globl _compileRoutine\n"
        "_compileRoutine:\n"
        "jmp _recordCompile@8\n");

extern char compileRoutine[];

BOOL WINAPI DllEntry(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    /* Refuse to load when the routine is not where the IDE calls it. */
    return compileRoutine == (char*)instance + 0x16D0;
}
