// The instruction length decoder on instructions as they occur at function
// entries, in 32-bit and 64-bit code: lengths, relative branches and
// RIP-relative operands, and what it does not know.
#include "host/instruction_length.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    size_t length32, length64;  // 0: unknown in that code
    Flow flow = Flow::next;
    size_t relativeAt = 0, relativeSize = 0;  // in both codes
    size_t ripRelativeAt = 0;                 // a disp32 relative to the end in 64-bit code only
};

std::vector<uint8_t> repeated(size_t count, uint8_t byte, std::vector<uint8_t> tail) {
    std::vector<uint8_t> bytes(count, byte);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

const Case cases[] = {
    // Entry sequences.
    {"push ebp", {0x55}, 1, 1},
    {"mov edi,edi", {0x8B, 0xFF}, 2, 2},
    {"mov ebp,esp", {0x8B, 0xEC}, 2, 2},
    {"lea ecx,[esp+4]: SIB and disp8", {0x8D, 0x4C, 0x24, 0x04}, 4, 4},
    {"and esp,-16", {0x83, 0xE4, 0xF0}, 3, 3},
    {"sub esp,imm32", {0x81, 0xEC, 0x00, 0x01, 0x00, 0x00}, 6, 6},
    {"sub sp,imm16", {0x66, 0x81, 0xEC, 0x00, 0x01}, 5, 5},
    {"push imm8", {0x6A, 0xFF}, 2, 2},
    {"push imm32", {0x68, 0x78, 0x56, 0x34, 0x12}, 5, 5},
    {"push imm16", {0x66, 0x68, 0x34, 0x12}, 4, 4},
    {"enter imm16, imm8", {0xC8, 0x10, 0x00, 0x00}, 4, 4},
    {"push [ecx-4]", {0xFF, 0x71, 0xFC}, 3, 3},
    {"REX.W sub rsp,0x28 (dec eax in 32-bit code)", {0x48, 0x83, 0xEC, 0x28}, 1, 4},
    {"REX.W mov rbp,rsp", {0x48, 0x89, 0xE5}, 1, 3},
    {"mov [rsp+8],rbx", {0x48, 0x89, 0x5C, 0x24, 0x08}, 1, 5},
    {"push r15", {0x41, 0x57}, 1, 2},
    {"endbr32", {0xF3, 0x0F, 0x1E, 0xFB}, 4, 4},
    {"endbr64", {0xF3, 0x0F, 0x1E, 0xFA}, 4, 4},
    // Memory operands.
    {"mov eax,[ebp+8]", {0x8B, 0x45, 0x08}, 3, 3},
    {"mov eax,[ebp+disp32]", {0x8B, 0x85, 0x00, 0x01, 0x00, 0x00}, 6, 6},
    {"SIB without a base: disp32", {0x8B, 0x04, 0x85, 0x00, 0x10, 0x00, 0x10}, 7, 7},
    {"absolute, RIP-relative in 64-bit code", {0x8B, 0x05, 0x00, 0x10, 0x00, 0x10}, 6, 6, Flow::next, 0, 0, 2},
    {"RIP-relative, an immediate after it", {0xC7, 0x05, 0, 0x10, 0, 0x10, 1, 0, 0, 0}, 10, 10, Flow::next, 0, 0, 2},
    {"fs: override", {0x64, 0x8B, 0x0D, 0x00, 0x00, 0x00, 0x00}, 7, 7, Flow::next, 0, 0, 3},
    {"16-bit addressing in 32-bit code: [disp16]", {0x67, 0x8B, 0x06, 0x34, 0x12}, 5, 3},
    {"16-bit addressing has no SIB", {0x67, 0x8B, 0x04, 0x24}, 3, 4},
    {"mov eax,[moffs]", {0xA1, 0x78, 0x56, 0x34, 0x12, 0, 0, 0, 0}, 5, 9},
    {"mov eax,[moffs] with an address-size prefix", {0x67, 0xA1, 0x34, 0x12, 0, 0}, 4, 6},
    {"mov eax,fs:[moffs]", {0x64, 0xA1, 0, 0, 0, 0, 0, 0, 0, 0}, 6, 10},
    // Immediates.
    {"mov eax,imm32", {0xB8, 0x01, 0x00, 0x00, 0x00}, 5, 5},
    {"mov ax,imm16", {0x66, 0xB8, 0x34, 0x12}, 4, 4},
    {"mov rax,imm64", {0x48, 0xB8, 1, 2, 3, 4, 5, 6, 7, 8}, 1, 10},
    {"mov r11,imm64", {0x49, 0xBB, 1, 2, 3, 4, 5, 6, 7, 8}, 1, 10},
    {"REX.W outweighs 66", {0x66, 0x48, 0xB8, 1, 2, 3, 4, 5, 6, 7, 8}, 2, 11},
    {"cmp eax,imm32", {0x3D, 0x00, 0x01, 0x00, 0x00}, 5, 5},
    {"cmp al,imm8", {0x3C, 0x05}, 2, 2},
    {"test cl,imm8", {0xF6, 0xC1, 0x01}, 3, 3},
    {"neg cl: F6 /3 has no immediate", {0xF6, 0xD9}, 2, 2},
    {"test ecx,imm32", {0xF7, 0xC1, 0x00, 0x01, 0x00, 0x00}, 6, 6},
    {"test cx,imm16", {0x66, 0xF7, 0xC1, 0x00, 0x01}, 5, 5},
    {"neg eax: F7 /3 has no immediate", {0xF7, 0xD8}, 2, 2},
    {"cmp byte [ebp+8],imm8", {0x80, 0x7D, 0x08, 0x00}, 4, 4},
    {"mov dword [ebp-4],imm32", {0xC7, 0x45, 0xFC, 0, 0, 0, 0}, 7, 7},
    {"imul eax,eax,imm32", {0x69, 0xC0, 0x10, 0x27, 0x00, 0x00}, 6, 6},
    {"shl eax,imm8", {0xC1, 0xE0, 0x04}, 3, 3},
    {"ret imm16", {0xC2, 0x08, 0x00}, 3, 3, Flow::ends},
    // Two- and three-byte maps.
    {"movzx eax,byte [ebp+8]", {0x0F, 0xB6, 0x45, 0x08}, 4, 4},
    {"lock cmpxchg [edx],ecx", {0xF0, 0x0F, 0xB1, 0x0A}, 4, 4},
    {"movdqa xmm0,[ebp-16]", {0x66, 0x0F, 0x6F, 0x45, 0xF0}, 5, 5},
    {"pshufd with imm8", {0x66, 0x0F, 0x70, 0xC0, 0x1B}, 5, 5},
    {"crc32 (0F 38)", {0xF2, 0x0F, 0x38, 0xF1, 0xC1}, 5, 5},
    {"palignr (0F 3A) with imm8", {0x66, 0x0F, 0x3A, 0x0F, 0xC1, 0x08}, 6, 6},
    {"bt with imm8", {0x0F, 0xBA, 0xE0, 0x03}, 4, 4},
    {"fld qword [ebp+8]", {0xDD, 0x45, 0x08}, 3, 3},
    // Padding.
    {"nop", {0x90}, 1, 1},
    {"pause", {0xF3, 0x90}, 2, 2},
    {"nopl 5 bytes", {0x0F, 0x1F, 0x44, 0x00, 0x00}, 5, 5},
    {"nopw 10 bytes", {0x66, 0x2E, 0x0F, 0x1F, 0x84, 0, 0, 0, 0, 0}, 10, 10},
    {"fifteen bytes of prefixes and nop", repeated(14, 0x66, {0x90}), 15, 15},
    {"sixteen bytes are too long", repeated(15, 0x66, {0x90}), 0, 0},
    // Control flow.
    {"ret", {0xC3}, 1, 1, Flow::ends},
    {"rep ret", {0xF3, 0xC3}, 2, 2, Flow::ends},
    {"int3", {0xCC}, 1, 1, Flow::ends},
    {"ud2", {0x0F, 0x0B}, 2, 2, Flow::ends},
    {"jmp eax", {0xFF, 0xE0}, 2, 2, Flow::ends},
    {"call eax", {0xFF, 0xD0}, 2, 2},
    {"jmp [imm32]: an import thunk", {0xFF, 0x25, 0x00, 0x20, 0x00, 0x10}, 6, 6, Flow::ends, 0, 0, 2},
    {"call [imm32]", {0xFF, 0x15, 0x00, 0x20, 0x00, 0x10}, 6, 6, Flow::next, 0, 0, 2},
    {"call rel32", {0xE8, 0x10, 0x00, 0x00, 0x00}, 5, 5, Flow::call, 1, 4},
    {"jmp rel32", {0xE9, 0xF0, 0xFF, 0xFF, 0xFF}, 5, 5, Flow::jump, 1, 4},
    {"jmp rel8", {0xEB, 0x10}, 2, 2, Flow::jump, 1, 1},
    {"je rel8", {0x74, 0x10}, 2, 2, Flow::conditional, 1, 1},
    {"je rel8 with a branch hint", {0x3E, 0x74, 0x10}, 3, 3, Flow::conditional, 2, 1},
    {"je rel32", {0x0F, 0x84, 0x00, 0x01, 0x00, 0x00}, 6, 6, Flow::conditional, 2, 4},
    {"loop rel8", {0xE2, 0xFE}, 2, 2, Flow::loop, 1, 1},
    {"jecxz rel8", {0xE3, 0x10}, 2, 2, Flow::loop, 1, 1},
    {"jmp rel16: its target wraps", {0x66, 0xE9, 0x34, 0x12}, 0, 0},
    // Only in 32-bit code.
    {"push es", {0x06}, 1, 0},
    {"pusha", {0x60}, 1, 0},
    {"call far", {0x9A, 0, 0, 0, 0, 0x08, 0x00}, 7, 0},
    {"lds (VEX in 64-bit code)", {0xC5, 0x45, 0x08}, 3, 0},
    {"movsxd rcx,eax (arpl and dec eax in 32-bit code)", {0x48, 0x63, 0xC8}, 1, 3},
    // Not known.
    {"vzeroupper (VEX)", {0xC5, 0xF8, 0x77}, 0, 0},
    {"EVEX", {0x62, 0xF1, 0x7C, 0x48, 0x10, 0xC1}, 0, 0},
    {"XOP", {0x8F, 0xE8, 0x78, 0xC0, 0xC1, 0x08}, 0, 0},
    {"3DNow!", {0x0F, 0x0F, 0xC1, 0xB4}, 0, 0},
    {"salc", {0xD6}, 0, 0},
    {"xbegin", {0xC7, 0xF8, 0, 0, 0, 0}, 0, 0},
    {"a REX before a legacy prefix", {0x48, 0x66, 0x90}, 1, 0},
    {"cut short", {0x81, 0xEC, 0x00, 0x01}, 0, 0},
    {"nothing", {}, 0, 0},
};

}  // namespace

TEST(InstructionLength, LengthsFlowAndRelativeDisplacements) {
    for (const Case& c : cases) {
        for (CodeWidth width : {CodeWidth::bits32, CodeWidth::bits64}) {
            bool wide = width == CodeWidth::bits64;
            SCOPED_TRACE(std::string(c.name) + (wide ? " (64-bit)" : " (32-bit)"));
            Instruction decoded = decodeInstruction(c.bytes, width);
            size_t length = wide ? c.length64 : c.length32;
            ASSERT_EQ(decoded.length, length);
            if (length == 0) continue;
            EXPECT_EQ(decoded.flow, c.flow);
            bool ripRelative = wide && c.ripRelativeAt;
            EXPECT_EQ(decoded.relativeAt, ripRelative ? c.ripRelativeAt : c.relativeAt);
            EXPECT_EQ(decoded.relativeSize, ripRelative ? 4u : c.relativeSize);
        }
    }
}

TEST(InstructionLength, CodeBeyondTheInstructionIsNotRead) {
    // An instruction decodes the same with anything after it, or with
    // nothing after it; the start of a function is the usual case.
    const std::vector<uint8_t> entry = {0x8D, 0x4C, 0x24, 0x04, 0x83, 0xE4, 0xF0, 0xFF, 0x71, 0xFC};
    std::vector<size_t> lengths;
    for (size_t at = 0; at < entry.size(); at += lengths.back()) {
        lengths.push_back(decodeInstruction(std::span(entry).subspan(at)).length);
        ASSERT_NE(lengths.back(), 0u);
        EXPECT_EQ(decodeInstruction(std::span(entry).subspan(at, lengths.back())).length, lengths.back());
    }
    EXPECT_EQ(lengths, (std::vector<size_t>{4, 3, 3}));
}
