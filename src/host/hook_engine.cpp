#include "hook_engine.h"

#include <algorithm>
#include <cstring>

#include "instruction_length.h"

ApiHooks* apiHooks = nullptr;

namespace {

using ZwProtectVirtualMemoryFunction = LONG(NTAPI*)(HANDLE, PVOID*, PSIZE_T, ULONG, PULONG);

ZwProtectVirtualMemoryFunction zwProtectVirtualMemory() {
    static const auto function = reinterpret_cast<ZwProtectVirtualMemoryFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "ZwProtectVirtualMemory")));
    return function;
}

void putLittleEndian(BYTE* out, UINT_PTR value, size_t size) {
    for (size_t i = 0; i < size; ++i) out[i] = BYTE(value >> (8 * i));
}

#if defined(__x86_64__)
// On x86-64 a 32-bit displacement reaches only 2 GiB either way. The
// trampoline lives in a block allocated within that reach of the target; the
// same block holds a relay, an absolute jump, for a replacement beyond it.
constexpr SIZE_T nearBlockSize = 0x1000;
constexpr size_t relayOffset = 32;
constexpr UINT_PTR allocationGranularity = 0x10000;
constexpr UINT_PTR nearReach = 0x7FF00000;  // short of 2 GiB by more than the block

bool reachable(UINT_PTR from, UINT_PTR to) {
    auto displacement = INT_PTR(to - (from + jumpSize));
    return displacement == INT_PTR(int32_t(displacement));
}

BYTE* allocateAt(UINT_PTR address) {
    return static_cast<BYTE*>(
        VirtualAlloc(reinterpret_cast<void*>(address), nearBlockSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
}

// Tries the free places nearest to the target first, below and above.
BYTE* allocateTrampoline(UINT_PTR target) {
    UINT_PTR base = target & ~(allocationGranularity - 1);
    for (UINT_PTR distance = allocationGranularity; distance < nearReach; distance += allocationGranularity) {
        if (distance <= base)
            if (BYTE* block = allocateAt(base - distance)) return block;
        if (BYTE* block = allocateAt(base + distance)) return block;
    }
    return nullptr;
}

void releaseTrampoline(BYTE* trampoline) { VirtualFree(trampoline, 0, MEM_RELEASE); }

// jmp [rip+0] followed by the absolute address.
std::array<BYTE, 14> absoluteJump(UINT_PTR to) {
    std::array<BYTE, 14> code{0xFF, 0x25, 0, 0, 0, 0};
    putLittleEndian(code.data() + 6, to, 8);
    return code;
}

bool writeJump(UINT_PTR target, UINT_PTR replacement, BYTE* trampoline) {
    if (reachable(target, replacement)) return writeCode(target, relativeJump(target, replacement));
    auto relay = reinterpret_cast<UINT_PTR>(trampoline + relayOffset);
    return writeCode(relay, absoluteJump(replacement)) && writeCode(target, relativeJump(target, relay));
}
#else
BYTE* allocateTrampoline(UINT_PTR) { return static_cast<BYTE*>(GlobalAlloc(GMEM_FIXED, trampolineSize)); }

void releaseTrampoline(BYTE* trampoline) { GlobalFree(trampoline); }

bool writeJump(UINT_PTR target, UINT_PTR replacement, BYTE*) {
    return writeCode(target, relativeJump(target, replacement));
}
#endif

}  // namespace

std::array<BYTE, jumpSize> relativeJump(UINT_PTR from, UINT_PTR to) {
    std::array<BYTE, jumpSize> code{0xE9};
    putLittleEndian(code.data() + 1, to - (from + jumpSize), 4);
    return code;
}

namespace {

// One of the instructions moved from a function's entry to its trampoline.
struct MovedInstruction {
    size_t from;  // offset in the function
    Instruction decoded;
    bool widened = false;  // a short jump written in its near form: E9 rel32, 0F 8x rel32

    size_t size() const {
        if (!widened) return decoded.length;
        size_t prefixes = decoded.relativeAt - 1;
        return prefixes + (decoded.flow == Flow::jump ? 5 : 6);
    }
};

INT_PTR displacementAt(const BYTE* at, size_t size) {
    if (size == 1) return int8_t(at[0]);
    int32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

bool fits(INT_PTR displacement, size_t size) {
    return size == 1 ? displacement == int8_t(displacement) : displacement == INT_PTR(int32_t(displacement));
}

// The instructions that cover the first `byteCount` bytes of `entry`; none
// when one is unknown, ends the function before them, or calls the next
// instruction (to read its own address, which would be the trampoline's).
std::vector<MovedInstruction> entryInstructions(std::span<const BYTE> entry, size_t byteCount) {
    std::vector<MovedInstruction> moved;
    for (size_t at = 0; at < byteCount;) {
        Instruction instruction = decodeInstruction(entry.subspan(at));
        if (instruction.length == 0) return {};
        bool endsFunction = instruction.flow == Flow::ends || instruction.flow == Flow::jump;
        if (endsFunction && at + instruction.length < byteCount) return {};
        if (instruction.flow == Flow::call && displacementAt(&entry[at + instruction.relativeAt], 4) == 0) return {};
        moved.push_back({at, instruction});
        at += instruction.length;
    }
    return moved;
}

// Appends `moved`, whose relative displacement becomes `displacement`.
void appendRelocated(std::vector<BYTE>& code, const BYTE* original, const MovedInstruction& moved,
                     INT_PTR displacement) {
    const Instruction& decoded = moved.decoded;
    if (!moved.widened) {
        size_t at = code.size();
        code.insert(code.end(), original, original + decoded.length);
        putLittleEndian(&code[at + decoded.relativeAt], UINT_PTR(displacement), decoded.relativeSize);
        return;
    }
    size_t opcodeAt = decoded.relativeAt - 1;
    code.insert(code.end(), original, original + opcodeAt);
    if (decoded.flow == Flow::jump) code.push_back(0xE9);
    else code.insert(code.end(), {BYTE(0x0F), BYTE(0x80 | (original[opcodeAt] & 0x0F))});
    code.resize(code.size() + 4);
    putLittleEndian(&code[code.size() - 4], UINT_PTR(displacement), 4);
}

// The moved instructions, the first `movedCount` bytes of `entry`, laid
// out at `trampoline`; empty when one of them cannot keep its destination. A
// destination among them moves with them.
std::vector<BYTE> relocatedCode(std::vector<MovedInstruction>& moved, size_t movedCount, std::span<const BYTE> entry,
                                UINT_PTR trampoline, UINT_PTR target) {
    // Each round that widens a short jump lays everything out anew.
    for (;;) {
        std::vector<size_t> placedAt;
        size_t size = 0;
        for (const MovedInstruction& m : moved) {
            placedAt.push_back(size);
            size += m.size();
        }
        std::vector<BYTE> code;
        bool widened = false;
        for (size_t k = 0; k < moved.size() && !widened; ++k) {
            MovedInstruction& m = moved[k];
            const BYTE* original = &entry[m.from];
            const Instruction& decoded = m.decoded;
            if (decoded.relativeSize == 0) {
                code.insert(code.end(), original, original + decoded.length);
                continue;
            }
            INT_PTR relative = displacementAt(original + decoded.relativeAt, decoded.relativeSize);
            UINT_PTR destination = target + m.from + decoded.length + UINT_PTR(relative);
            if (destination - target < movedCount) {
                auto inside = std::find_if(moved.begin(), moved.end(),
                                           [&](const MovedInstruction& i) { return target + i.from == destination; });
                if (inside == moved.end()) return {};
                destination = trampoline + placedAt[size_t(inside - moved.begin())];
            }
            auto displacement = INT_PTR(destination - (trampoline + placedAt[k] + m.size()));
            if (fits(displacement, m.widened ? 4 : decoded.relativeSize)) {
                appendRelocated(code, original, m, displacement);
                continue;
            }
            bool widenable = !m.widened && decoded.relativeSize == 1 &&
                             (decoded.flow == Flow::jump || decoded.flow == Flow::conditional);
            if (!widenable) return {};  // loop and jecxz have no near form
            m.widened = widened = true;
        }
        if (!widened) return code;
    }
}

// The jump must lie within the moved bytes, and they with the jump back
// within the trampoline; the filler only covers moved bytes after the jump.
bool countFits(size_t byteCount, std::span<const BYTE> fillerBytes) {
    return byteCount >= jumpSize && byteCount + jumpSize <= trampolineSize &&
           fillerBytes.size() <= byteCount - jumpSize;
}

}  // namespace

Trampoline trampolineCode(std::span<const BYTE> entry, size_t byteCount, UINT_PTR trampoline, UINT_PTR target) {
    entry = entry.first(std::min(entry.size(), trampolineSize - jumpSize));
    std::vector<MovedInstruction> moved = entryInstructions(entry, byteCount);
    if (moved.empty()) return {};
    const size_t movedCount = moved.back().from + moved.back().decoded.length;
    std::vector<BYTE> code = relocatedCode(moved, movedCount, entry, trampoline, target);
    UINT_PTR back = trampoline + code.size();
    if (code.empty() || code.size() + jumpSize > trampolineSize ||
        !fits(INT_PTR(target + movedCount - (back + jumpSize)), 4))
        return {};
    auto jump = relativeJump(back, target + movedCount);
    code.insert(code.end(), jump.begin(), jump.end());
    return {movedCount, std::move(code)};
}

bool writeCode(UINT_PTR address, std::span<const BYTE> bytes) {
    if (bytes.empty() || IsBadReadPtr(reinterpret_cast<const void*>(address), 1)) return false;
    PVOID base = reinterpret_cast<PVOID>(address);
    SIZE_T size = bytes.size();
    ULONG previous = 0;
    auto protect = zwProtectVirtualMemory();
    if (!protect || protect(GetCurrentProcess(), &base, &size, PAGE_EXECUTE_READWRITE, &previous) < 0) return false;
    // Nothing stops another thread from running these bytes while they
    // change: hooks are installed and removed on the UI thread only, at
    // start-up and when the host closes.
#if defined(__x86_64__)
    auto flags = __builtin_ia32_readeflags_u64();
    std::memcpy(reinterpret_cast<void*>(address), bytes.data(), bytes.size());
    __builtin_ia32_writeeflags_u64(flags);
#else
    auto flags = __builtin_ia32_readeflags_u32();
    std::memcpy(reinterpret_cast<void*>(address), bytes.data(), bytes.size());
    __builtin_ia32_writeeflags_u32(flags);
#endif
    return true;
}

ApiHook::~ApiHook() { unhook(); }

int ApiHook::hook(LPCSTR moduleName, LPCSTR functionName, const void* replacement, size_t byteCount,
                  bool byteCountGiven, std::span<const BYTE> fillerBytes) {
    if (target_) return 1;
    if (!byteCountGiven) byteCount = jumpSize;
    if (!countFits(byteCount, fillerBytes)) return 0;

    HMODULE module = GetModuleHandleA(moduleName);
    if (!module) module = LoadLibraryA(moduleName);
    if (!module) return 0;
    auto target = reinterpret_cast<UINT_PTR>(GetProcAddress(module, functionName));
    if (!target) return 0;
    return hookAt(target, replacement, byteCount, fillerBytes);
}

int ApiHook::hookAt(UINT_PTR target, const void* replacement, size_t byteCount, std::span<const BYTE> fillerBytes) {
    if (target_) return 1;
    if (!countFits(byteCount, fillerBytes)) return 0;
    BYTE* trampoline = allocateTrampoline(target);
    if (!trampoline) return 0;
    auto trampolineAt = reinterpret_cast<UINT_PTR>(trampoline);
    auto* code = reinterpret_cast<BYTE*>(target);
    Trampoline moved = trampolineCode({code, trampolineSize - jumpSize}, byteCount, trampolineAt, target);
    std::vector<BYTE> saved(code, code + moved.movedCount);
    DWORD previous = 0, unused = 0;
    if (!moved.movedCount || !VirtualProtect(code, jumpSize, PAGE_EXECUTE_READWRITE, &previous)) {
        releaseTrampoline(trampoline);
        return 0;
    }
    // Any failure from here on leaves the function as it was: not installed.
    if (!VirtualProtect(trampoline, trampolineSize, PAGE_EXECUTE_READWRITE, &unused) ||
        !writeCode(trampolineAt, moved.code) ||
        !writeJump(target, reinterpret_cast<UINT_PTR>(replacement), trampoline)) {
        VirtualProtect(code, jumpSize, previous, &unused);
        releaseTrampoline(trampoline);
        return 0;
    }
    if (!fillerBytes.empty()) writeCode(target + jumpSize, fillerBytes);

    target_ = target;
    savedBytes_ = std::move(saved);
    trampoline_ = trampoline;
    savedProtection_ = previous;
    return 1;
}

void ApiHook::unhook() {
    if (!target_) return;
    // Until its first bytes are back the function still jumps to the
    // replacement, which needs the trampoline: the hook stays.
    if (!writeCode(target_, savedBytes_)) return;
    DWORD unused = 0;
    VirtualProtect(reinterpret_cast<void*>(target_), jumpSize, savedProtection_, &unused);
    savedBytes_.clear();
    target_ = 0;
    releaseTrampoline(trampoline_);
    trampoline_ = nullptr;
}
