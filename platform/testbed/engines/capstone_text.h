// One 32-bit x86 instruction decoded by Capstone, for the engine stand-ins.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct DecodedInstruction {
    int length = 0;  // 0: nothing decoded
    std::string mnemonic;
    std::string operands;
};

// Decodes the instruction at `bytes` (at most `size` of them are read),
// shown at `address`, in Intel or AT&T syntax.
DecodedInstruction decodeInstruction(const unsigned char* bytes, size_t size, uint64_t address, bool att);

// Drops the memory operand sizes ("dword ptr ") or only their " ptr".
std::string withoutOperandSizes(std::string operands);
std::string withoutPtr(std::string operands);

std::string upperCase(std::string text);
std::string lowerCase(std::string text);

// Copies `text` into a field of `size` bytes, cut to fit with its terminating zero.
void copyText(char* field, size_t size, const std::string& text);
