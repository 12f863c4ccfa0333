// Lengths of x86 instructions, as far as moving the first instructions of a
// function needs: legacy prefixes, REX in 64-bit code, the one-byte, 0F,
// 0F 38 and 0F 3A opcode maps, ModRM with SIB and displacements, immediates.
// VEX, EVEX, XOP and 3DNow! encodings are not decoded, nor are relative
// branches with an operand-size prefix (their target wraps to 16 bits).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

enum class CodeWidth { bits32, bits64 };

#if defined(__x86_64__)
constexpr CodeWidth nativeCodeWidth = CodeWidth::bits64;
#else
constexpr CodeWidth nativeCodeWidth = CodeWidth::bits32;
#endif

// Where execution goes after an instruction.
enum class Flow {
    next,         // the following instruction
    jump,         // E9, EB: a relative jump
    conditional,  // 7x, 0F 8x: a relative jump or the following instruction
    call,         // E8: a relative call, returning to the following instruction
    loop,         // E0-E3 (loopne, loope, loop, jecxz): as conditional, with rel8 only
    ends,         // ret, int3, hlt, ud2, an indirect or far jump: nowhere that follows
};

struct Instruction {
    size_t length = 0;  // 0: an instruction this decoder does not know
    Flow flow = Flow::next;
    // A displacement relative to the instruction's end, a relative branch's
    // or a RIP-relative operand's: its offset within the instruction and its
    // size (1 or 4), 0 when there is none.
    size_t relativeAt = 0;
    size_t relativeSize = 0;
};

// The instruction at the start of `code`; length 0 when it is not known or
// does not end within `code`.
Instruction decodeInstruction(std::span<const uint8_t> code, CodeWidth width = nativeCodeWidth);
