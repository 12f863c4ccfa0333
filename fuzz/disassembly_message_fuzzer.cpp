// libFuzzer target: message 89963 at the IDE's main window with arbitrary
// payloads, lengths, blocks and sender ids (see disassembly_case.h).
#include <cstddef>
#include <cstdint>

#include "fuzz/disassembly_case.h"
#include "fuzz/disassembly_ide.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzcase::FuzzIde& fuzz = fuzzcase::fuzzIde();
    if (!fuzzcase::runMessageCase({reinterpret_cast<const char*>(data), size}, fuzz.main, fuzz.debuggee))
        __builtin_trap();
    return 0;
}
