// The carried engine DLLs, as the Windows build makes them, under Wine: both
// walks over real code through their exports, stopping at the page that
// cannot be read. Run under Wine.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "debug/disassembly_commands.h"
#include "host/carried_files.h"

namespace {

// push ebp; mov ebp,esp; mov dword ptr [esp+0x100],0x12345678 (11 bytes); ret
const unsigned char code[] = {0x55, 0x8B, 0xEC, 0xC7, 0x84, 0x24, 0x00, 0x01, 0x00, 0x00, 0x78, 0x56, 0x34, 0x12, 0xC3};

std::string hex(UINT_PTR address) {
    char text[16];
    std::snprintf(text, sizeof text, "%X", unsigned(address));
    return text;
}

// The engine written from the plug-in's own copy into a folder of its own, then loaded.
HMODULE loadCarried(const char* name, const CarriedFile& file) {
    char folder[MAX_PATH];
    GetTempPathA(sizeof folder, folder);
    std::string path = std::string(folder) + "trv-" + std::to_string(GetCurrentProcessId()) + "-" + name;
    DeleteFileA(path.c_str());
    EXPECT_TRUE(writeCarriedFileWhenMissing(path, file));
    return LoadLibraryA(path.c_str());
}

}  // namespace

TEST(DisassemblyEngines, CarriedEnginesListRealCodeUpToAnUnreadablePage) {
    HMODULE olly = loadCarried("olly.dll", carriedOllyDll);
    HMODULE bea = loadCarried("BeaEngine.dll", carriedBeaEngineDll);
    ASSERT_TRUE(olly && bea);
    auto ollyDisasm = engineFunction<OllyDisasmFunction>(olly, "Disasm");
    auto beaDisasm = engineFunction<BeaDisasmFunction>(bea, "_Disasm@4");
    ASSERT_TRUE(ollyDisasm && beaDisasm);
    engineFunction<OllySetOptionsFunction>(olly, "VB_SetOptions")(0, 0, 0, 1);

    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    auto* pages = static_cast<unsigned char*>(
        VirtualAlloc(nullptr, 2 * system.dwPageSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    ASSERT_NE(pages, nullptr);
    DWORD old = 0;
    VirtualProtect(pages + system.dwPageSize, system.dwPageSize, PAGE_NOACCESS, &old);
    unsigned char* start = pages + system.dwPageSize - sizeof code;
    std::memcpy(start, code, sizeof code);
    auto at = reinterpret_cast<UINT_PTR>(start);

    EXPECT_EQ(ollyListing(ollyDisasm, at, 100),
              (std::vector<std::string>{hex(at) + " | 55                       | PUSH EBP",
                                        hex(at + 1) + " | 8BEC                     | MOV EBP,ESP",
                                        hex(at + 3) + " | C784240001000078563412   | MOV DWORD PTR [ESP + 0x100],0x12345678",
                                        hex(at + 14) + " | C3                       | RET"}));
    EXPECT_EQ(beaEngineListing(beaDisasm, at, 100, beaEngineOptions(7)),
              (std::vector<std::string>{hex(at) + " | 55                       | push ebp",
                                        hex(at + 1) + " | 8B EC                    | mov ebp, esp",
                                        hex(at + 3) + " | C7 84 24 0 1 0 0 78 56 3 | mov dword [esp + 0x100], 0x12345678",
                                        hex(at + 14) + " | C3                       | ret"}));
    VirtualFree(pages, 0, MEM_RELEASE);
    FreeLibrary(olly);
    FreeLibrary(bea);
}
