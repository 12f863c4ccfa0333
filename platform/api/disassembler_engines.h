// The two disassembler engines the plug-in carries and binds by name: the
// records exchanged with them and their entry points.
#pragma once

#include <windows.h>

#include <cstddef>

// "olly.dll": one instruction per call of `Disasm`.
struct OllyDisasmRecord {
    DWORD carried;            // carried over between calls
    char dump[256];           // the instruction's bytes in hexadecimal
    char text[256];           // the instruction
    char comment[256];        // not used by the plug-in
    DWORD carriedValues[13];  // carried over between calls
};
static_assert(sizeof(OllyDisasmRecord) == 824);
static_assert(offsetof(OllyDisasmRecord, dump) == 4 && offsetof(OllyDisasmRecord, text) == 260 &&
              offsetof(OllyDisasmRecord, comment) == 516 && offsetof(OllyDisasmRecord, carriedValues) == 772);

// Decodes the instruction at `source` (at most `sourceSize` bytes are read),
// shown at `address`; the result is its length, 0 or less when nothing
// could be decoded.
using OllyDisasmFunction = LONG(WINAPI*)(const unsigned char* source, ULONG sourceSize, ULONG_PTR address,
                                         OllyDisasmRecord* record, int mode);
// The engine's text options: lower case, a tab after the mnemonic, a space
// after each comma, memory operand sizes shown.
using OllySetOptionsFunction = void(WINAPI*)(int lowerCase, int tabArguments, int extraSpace, int showMemorySize);
constexpr int ollyDisasmModeCode = 4;

// "BeaEngine.dll": one instruction per call of `_Disasm@4`, read from the
// record's address in the calling process.
#pragma pack(push, 4)
struct BeaDisasmRecord {
    UINT_PTR address;  // the instruction's address (32 bits on the target)
    BYTE unused1[12 - sizeof(UINT_PTR)];
    DWORD readableBytes;  // how many bytes from `address` the engine may read; 0: no bound
    char text[64];        // the instruction
    BYTE unused2[4];
    LONGLONG options;  // the syntax and text options
    BYTE rest[652 - 92];
};
#pragma pack(pop)
static_assert(sizeof(BeaDisasmRecord) == 652);
static_assert(offsetof(BeaDisasmRecord, readableBytes) == 12 && offsetof(BeaDisasmRecord, text) == 16 &&
              offsetof(BeaDisasmRecord, options) == 84);

// The instruction's length; -1 or 0 when nothing could be decoded.
using BeaDisasmFunction = LONG(WINAPI*)(BeaDisasmRecord* record);

// The syntax values of the option field; its other bits are ignored.
constexpr LONGLONG beaSyntaxMasm = 0, beaSyntaxGoAsm = 256, beaSyntaxNasm = 512, beaSyntaxAtt = 1024;

// An engine's entry point by name; null when the module has none.
template <class Function>
Function engineFunction(HMODULE module, const char* name) {
    return module ? reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name))) : nullptr;
}

// The longest x86 instruction.
constexpr int longestInstruction = 15;
