// libFuzzer target: arbitrary text as the listing the program under
// debugging sends, shown by the pane "反汇编显示" (see disassembly_case.h).
#include <cstddef>
#include <cstdint>

#include "fuzz/disassembly_case.h"
#include "fuzz/disassembly_ide.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzcase::FuzzIde& fuzz = fuzzcase::fuzzIde();
    if (!fuzzcase::runListingCase({reinterpret_cast<const char*>(data), size}, fuzz.main, fuzz.debuggee))
        __builtin_trap();
    return 0;
}
