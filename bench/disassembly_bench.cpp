// The disassembly road in the simulated IDE: a command called in the debugged
// program over 64 KiB of real 32-bit x86 code (the .text of Debian's i386
// Capstone library): walk, listing, payload, message 89963 and the view; and
// the view alone for listings of 1,000 to 10,000 lines.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "bench_ide.h"
#include "debug/disassembly_commands.h"
#include "debug/disassembly_view.h"
#include "host/carried_files.h"
#include "sim_control.h"

namespace {

constexpr size_t codeSize = 64 * 1024;
const char* const codeFile = "/usr/lib/i386-linux-gnu/libcapstone.so.4";

// The first 64 KiB of the file's .text section (ELF32 section headers).
std::vector<unsigned char> realCode() {
    std::ifstream in(codeFile, std::ios::binary);
    std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), {});
    auto read = [&](size_t at, int bytes) {
        uint32_t value = 0;
        for (int i = bytes - 1; i >= 0; --i) value = value << 8 | (at + size_t(i) < file.size() ? file[at + size_t(i)] : 0);
        return value;
    };
    auto read32 = [&](size_t at) { return read(at, 4); };
    auto read16 = [&](size_t at) { return uint16_t(read(at, 2)); };
    if (file.size() < 52 || file[4] != 1) return {};
    uint32_t sections = read32(32);
    uint16_t entrySize = read16(46), count = read16(48), names = read16(50);
    uint32_t namesOffset = read32(sections + names * entrySize + 16);
    for (uint16_t i = 0; i < count; ++i) {
        size_t header = sections + size_t(i) * entrySize;
        if (namesOffset + read32(header) + sizeof ".text" > file.size()) continue;
        const char* name = reinterpret_cast<const char*>(file.data() + namesOffset + read32(header));
        uint32_t offset = read32(header + 16), size = read32(header + 20);
        if (std::strcmp(name, ".text") == 0 && size >= codeSize && offset + codeSize <= file.size())
            return {file.begin() + offset, file.begin() + offset + codeSize};
    }
    return {};
}

struct DebuggingIde : BenchIde {
    DWORD debuggee = 0;
    DebuggingIde() {
        ide->start();
        trvsim::mapFolder("C:\\x", folder);
        ide->startDebugging("C:\\x\\a.TMP");
        debuggee = ide->debugRun().process.dwProcessId;
    }
};

void wholeRoad(benchmark::State& state) {
    std::vector<unsigned char> code = realCode();
    if (code.empty()) {
        state.SkipWithError("no i386 code to read (libcapstone-dev:i386)");
        return;
    }
    DebuggingIde host;
    UINT_PTR address = reinterpret_cast<UINT_PTR>(code.data());
    char slots[24] = {};
    std::memcpy(slots, &address, sizeof address);
    INT length = INT(code.size());
    std::memcpy(slots + 12, &length, sizeof length);
    for (auto _ : state)
        trvsim::runInProcess(host.debuggee, [&] { disassembleWithOlly(nullptr, 2, slots); });
    HMODULE olly = LoadLibraryA((executableDirectory() + "\\olly.dll").c_str());
    size_t instructions = ollyListing(engineFunction<OllyDisasmFunction>(olly, "Disasm"), address, code.size()).size();
    FreeLibrary(olly);
    state.counters["instructions"] = double(instructions);
    state.counters["instructions/s"] =
        benchmark::Counter(double(instructions), benchmark::Counter::kIsIterationInvariantRate);
}

void viewOnly(benchmark::State& state) {
    BenchIde host;
    host.ide->start();
    std::string listing;
    for (int i = 0; i < state.range(0); ++i)
        listing += std::to_string(0x401000 + i) + " | 8B FF                    | MOV EDI,EDI\r\n";
    for (auto _ : state) showDisassembly(listing);
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(wholeRoad)->UseRealTime()->Unit(benchmark::kMillisecond);  // the command runs on a thread of its own
BENCHMARK(viewOnly)->RangeMultiplier(10)->Range(1000, 10000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
