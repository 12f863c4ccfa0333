// The "BeaEngine.dll" engine stand-in: `_Disasm@4` decodes the instruction at
// the record's address with Capstone, in the syntax of the record's options.
#include <disassembler_engines.h>

#include <algorithm>

#include "capstone_text.h"

// ELF names cannot hold "@" (the linker reads a version there): the Linux
// module exports the name with "$" in its place, and the simulated
// GetProcAddress looks it up so. The Windows DLL exports it by BeaEngine.def.
#if defined(_WIN32)
#define ENGINE_ENTRY extern "C" LONG WINAPI beaDisasm(BeaDisasmRecord* record)
#else
#define ENGINE_ENTRY \
    extern "C" __attribute__((visibility("default"))) LONG WINAPI beaDisasm(BeaDisasmRecord*) __asm__("_Disasm$4"); \
    LONG WINAPI beaDisasm(BeaDisasmRecord* record)
#endif

namespace {

// The syntax bits, AT&T first; the text is in lower case.
std::string instructionText(const DecodedInstruction& decoded, LONGLONG options) {
    std::string operands = decoded.operands;
    if (!(options & beaSyntaxAtt)) {
        if (options & beaSyntaxNasm)
            operands = withoutPtr(operands);
        else if (options & beaSyntaxGoAsm)
            operands = withoutOperandSizes(operands);
    }
    return lowerCase(operands.empty() ? decoded.mnemonic : decoded.mnemonic + " " + operands);
}

}  // namespace

// Reads at most the record's readable bytes (15 when it gives no bound).
// An undecodable instruction gives -1 and the text "???"; no address or no
// readable byte gives 0.
ENGINE_ENTRY {
    if (!record) return 0;
    record->text[0] = 0;
    size_t available = record->readableBytes ? std::min<size_t>(record->readableBytes, longestInstruction)
                                             : size_t(longestInstruction);
    if (!record->address) return 0;
    const auto* source = reinterpret_cast<const unsigned char*>(record->address);
    bool att = record->options & beaSyntaxAtt;
    DecodedInstruction decoded = decodeInstruction(source, available, record->address, att);
    if (decoded.length == 0) {
        copyText(record->text, sizeof record->text, "???");
        return -1;
    }
    copyText(record->text, sizeof record->text, instructionText(decoded, record->options));
    return decoded.length;
}
