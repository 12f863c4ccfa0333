// The "olly.dll" engine stand-in: `Disasm` decodes one instruction with
// Capstone into the 824-byte record; `VB_SetOptions` sets the text options.
#include <disassembler_engines.h>

#include <algorithm>
#include <cstdio>

#include "capstone_text.h"

#if defined(_WIN32)
#define ENGINE_EXPORT extern "C"  // exported under its own name by olly.def
#else
#define ENGINE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

// The options the plug-in sets at load: upper case (hexadecimal numbers keep
// their "0x"), a space after the mnemonic, no space after commas, memory
// sizes shown.
int lowerCaseText = 0, tabAfterMnemonic = 0, spaceAfterComma = 0, memorySizeShown = 1;

std::string instructionText(const DecodedInstruction& decoded) {
    std::string operands = decoded.operands;
    if (!memorySizeShown) operands = withoutOperandSizes(operands);
    if (!spaceAfterComma)
        for (size_t at = operands.find(", "); at != std::string::npos; at = operands.find(", ", at)) operands.erase(at + 1, 1);
    std::string text = decoded.mnemonic;
    if (!operands.empty()) text += (tabAfterMnemonic ? "\t" : " ") + operands;
    if (lowerCaseText) return lowerCase(text);
    text = upperCase(text);
    for (size_t at = text.find("0X"); at != std::string::npos; at = text.find("0X", at + 2)) text[at + 1] = 'x';
    return text;
}

}  // namespace

ENGINE_EXPORT void WINAPI VB_SetOptions(int lowerCase, int tabArguments, int extraSpace, int showMemorySize) {
    lowerCaseText = lowerCase;
    tabAfterMnemonic = tabArguments;
    spaceAfterComma = extraSpace;
    memorySizeShown = showMemorySize;
}

// An undecodable byte is shown as "???" of length 1 when the engine was given
// the longest instruction's bytes; with fewer, or none, the result is 0 (the
// instruction may need bytes it was not given).
// The record's carried field holds the address after the instruction, and the
// first carried value counts the instructions decoded with this record.
ENGINE_EXPORT LONG WINAPI Disasm(const unsigned char* source, ULONG sourceSize, ULONG_PTR address,
                                 OllyDisasmRecord* record, int mode) {
    if (!record) return 0;
    record->dump[0] = record->text[0] = record->comment[0] = 0;
    size_t available = std::min<size_t>(sourceSize, longestInstruction);
    if (!source || available == 0) return 0;
    DecodedInstruction decoded = decodeInstruction(source, available, address, false);
    if (decoded.length == 0 && available < size_t(longestInstruction)) return 0;
    int length = decoded.length > 0 ? decoded.length : 1;
    std::string dump;
    char pair[3];
    for (int i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02X", source[i]);
        dump += pair;
    }
    copyText(record->dump, sizeof record->dump, dump);
    copyText(record->text, sizeof record->text, decoded.length > 0 ? instructionText(decoded) : "???");
    record->carried = DWORD(address + length);
    ++record->carriedValues[0];
    return length;
}
