// What a program written in the host language does to call a command of a
// support library: it loads the library's module, takes its descriptor with
// GetNewInf and calls the command's routine from the descriptor's routine
// table, each argument in a 12-byte slot with its 32-bit value first. The
// debugged program of both test beds calls the disassembly commands so, on
// its own code.
#pragma once

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../src/host/library_descriptor.h"

namespace trvsim {

// The debugged program's own code: a page of its memory at this address
// holds `programCode` from its start (the rest zero), and the page after it
// cannot be read.
constexpr UINT_PTR programCodeAddress = 0x2A000000;
// mov edi,edi; push ebp; mov ebp,esp; sub esp,8;
// mov dword ptr [esp+0x100],0x12345678 (11 bytes); mov eax,[ebx]; ret
constexpr unsigned char programCode[] = {0x8B, 0xFF, 0x55, 0x8B, 0xEC, 0x83, 0xEC, 0x08, 0xC7, 0x84, 0x24,
                                         0x00, 0x01, 0x00, 0x00, 0x78, 0x56, 0x34, 0x12, 0x8B, 0x03, 0xC3};

// Places the program's code in the calling process; false when that address
// is taken.
inline bool placeProgramCode() {
    auto* page = static_cast<unsigned char*>(VirtualAlloc(reinterpret_cast<void*>(programCodeAddress), 0x2000,
                                                          MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (!page) return false;
    std::memcpy(page, programCode, sizeof programCode);
    DWORD old = 0;
    return VirtualProtect(page, 0x1000, PAGE_EXECUTE_READ, &old) && VirtualProtect(page + 0x1000, 0x1000, PAGE_NOACCESS, &old);
}

// Calls the command named `commandGbk` of the library at `modulePathGbk`;
// false when the module, its descriptor or the command is missing.
inline bool callLibraryCommandHere(const std::string& modulePathGbk, const std::string& commandGbk,
                                   const std::vector<INT>& arguments) {
    HMODULE module = LoadLibraryA(modulePathGbk.c_str());
    if (!module) return false;
    using GetNewInf = const LibraryDescriptor*(WINAPI*)();
    auto getNewInf = reinterpret_cast<GetNewInf>(reinterpret_cast<void*>(GetProcAddress(module, "GetNewInf")));
    const LibraryDescriptor* descriptor = getNewInf ? getNewInf() : nullptr;
    bool called = false;
    for (DWORD i = 0; descriptor && i < descriptor->commandCount && !called; ++i) {
        if (commandGbk != descriptor->commands[i].name) continue;
        std::vector<char> slots(12 * arguments.size() + 12);
        for (size_t a = 0; a < arguments.size(); ++a) std::memcpy(slots.data() + 12 * a, &arguments[a], sizeof(INT));
        descriptor->routines[i](nullptr, INT(arguments.size()), slots.data());
        called = true;
    }
    FreeLibrary(module);
    return called;
}

}  // namespace trvsim
