#include "instruction_length.h"

#include <algorithm>

namespace {

constexpr size_t longestInstruction = 15;

bool isLegacyPrefix(uint8_t byte) {
    switch (byte) {
        case 0x26: case 0x2E: case 0x36: case 0x3E: case 0x64: case 0x65:  // segment overrides
        case 0x66: case 0x67:                                              // operand and address size
        case 0xF0: case 0xF2: case 0xF3:                                   // lock, repne, rep
            return true;
    }
    return false;
}

// The bytes of one instruction, read in order; reading past the end of the
// code or beyond the longest instruction marks the reading failed.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> code) : code_(code.first(std::min(code.size(), longestInstruction))) {}

    uint8_t byte() {
        if (at_ == code_.size()) {
            failed_ = true;
            return 0;
        }
        return code_[at_++];
    }
    uint8_t peek() const { return at_ < code_.size() ? code_[at_] : 0; }
    void skip(size_t count) {
        if (code_.size() - at_ < count) failed_ = true;
        else at_ += count;
    }
    size_t at() const { return at_; }
    bool failed() const { return failed_; }

private:
    std::span<const uint8_t> code_;
    size_t at_ = 0;
    bool failed_ = false;
};

unsigned regField(uint8_t modRM) { return (modRM >> 3) & 7; }

class Decoder {
public:
    Decoder(std::span<const uint8_t> code, CodeWidth width) : reader_(code), wide_(width == CodeWidth::bits64) {}

    Instruction decode() {
        uint8_t op = reader_.byte();
        while (isLegacyPrefix(op)) {
            operandSize_ = operandSize_ || op == 0x66;
            addressSize_ = addressSize_ || op == 0x67;
            op = reader_.byte();
        }
        if (wide_ && (op & 0xF0) == 0x40) {
            rexW_ = op & 0x08;
            op = reader_.byte();
            if (isLegacyPrefix(op) || (op & 0xF0) == 0x40) return {};  // a REX the processor would ignore
        }
        bool known = op == 0x0F ? twoByte() : oneByte(op);
        if (!known || reader_.failed()) return {};
        result_.length = reader_.at();
        return result_;
    }

private:
    // An immediate of the operand size: 16 bits under 66 (unless REX.W), else 32.
    size_t fullImmediate() const { return operandSize_ && !rexW_ ? 2 : 4; }
    size_t memoryOffset() const {
        if (wide_) return addressSize_ ? 4 : 8;
        return addressSize_ ? 2 : 4;
    }

    // Reads the ModRM byte with its SIB byte and displacement; gives ModRM.
    uint8_t modRM() {
        uint8_t modRM = reader_.byte();
        unsigned mod = modRM >> 6, rm = modRM & 7;
        if (mod == 3) return modRM;
        if (!wide_ && addressSize_) {  // 16-bit addressing: no SIB, disp16
            reader_.skip(mod == 1 ? 1 : mod == 2 || rm == 6 ? 2 : 0);
            return modRM;
        }
        size_t displacement = mod == 1 ? 1 : mod == 2 ? 4 : 0;
        if (rm == 4) {
            if ((reader_.byte() & 7) == 5 && mod == 0) displacement = 4;  // SIB without a base
        } else if (mod == 0 && rm == 5) {  // disp32: absolute in 32-bit code, RIP-relative in 64-bit code
            if (!wide_) displacement = 4;
            else relative(4, Flow::next);
        }
        reader_.skip(displacement);
        return modRM;
    }

    void relative(size_t size, Flow flow) {
        result_.flow = flow;
        result_.relativeAt = reader_.at();
        result_.relativeSize = size;
        reader_.skip(size);
    }
    bool branch(size_t size, Flow flow) {
        if (operandSize_) return false;
        relative(size, flow);
        return true;
    }
    bool ends() {
        result_.flow = Flow::ends;
        return true;
    }
    bool modRMWith(size_t immediate) {
        modRM();
        reader_.skip(immediate);
        return true;
    }

    bool oneByte(uint8_t op) {
        if (op <= 0x3F) {  // add, or, adc, sbb, and, sub, xor, cmp in their six forms
            switch (op & 7) {
                case 4: reader_.skip(1); return true;
                case 5: reader_.skip(fullImmediate()); return true;
                case 6:
                case 7: return !wide_;  // push and pop of segment registers, daa, das, aaa, aas
                default: return modRMWith(0);
            }
        }
        if (op <= 0x5F) return true;  // inc and dec (32-bit code), push, pop
        if (op >= 0x70 && op <= 0x7F) return branch(1, Flow::conditional);
        if (op >= 0x84 && op <= 0x8E) return modRMWith(0);  // test, xchg, mov, lea
        if (op >= 0x90 && op <= 0x9F && op != 0x9A) return true;  // xchg, nop, cwd, pushf, popf, sahf, lahf
        if (op >= 0xA4 && op <= 0xAF && op != 0xA8 && op != 0xA9) return true;  // string instructions
        if (op >= 0xB0 && op <= 0xB7) {
            reader_.skip(1);
            return true;
        }
        if (op >= 0xB8 && op <= 0xBF) {
            reader_.skip(rexW_ ? 8 : fullImmediate());
            return true;
        }
        if (op >= 0xD8 && op <= 0xDF) return modRMWith(0);  // x87
        switch (op) {
            case 0x60: case 0x61: case 0xCE: return !wide_;  // pusha, popa, into
            case 0x63: return modRMWith(0);                  // arpl, movsxd
            case 0x68: reader_.skip(fullImmediate()); return true;
            case 0x69: return modRMWith(fullImmediate());
            case 0x6A: reader_.skip(1); return true;
            case 0x6B: return modRMWith(1);
            case 0x6C: case 0x6D: case 0x6E: case 0x6F: return true;  // ins, outs
            case 0x80: case 0x83: case 0xC0: case 0xC1: return modRMWith(1);
            case 0x82: return modRMWith(1) && !wide_;
            case 0x81: return modRMWith(fullImmediate());
            case 0x8F: return regField(modRM()) == 0;  // pop; XOP otherwise
            case 0x9A: reader_.skip(fullImmediate() + 2); return !wide_;  // call far
            case 0xA0: case 0xA1: case 0xA2: case 0xA3: reader_.skip(memoryOffset()); return true;
            case 0xA8: case 0xCD: case 0xE4: case 0xE5: case 0xE6: case 0xE7: reader_.skip(1); return true;
            case 0xA9: reader_.skip(fullImmediate()); return true;
            case 0xC2: case 0xCA: reader_.skip(2); return ends();  // ret imm16
            case 0xC3: case 0xCB: case 0xCC: case 0xCF: case 0xF4: return ends();  // ret, int3, iret, hlt
            case 0xC4: case 0xC5:  // les, lds; VEX in 64-bit code or before a register operand
                if (wide_ || reader_.peek() >= 0xC0) return false;
                return modRMWith(0);
            case 0xC6: {
                uint8_t m = modRM();
                reader_.skip(1);
                return regField(m) == 0;
            }
            case 0xC7: {
                uint8_t m = modRM();
                reader_.skip(fullImmediate());
                return regField(m) == 0;
            }
            case 0xC8: reader_.skip(3); return true;  // enter imm16, imm8
            case 0xC9: case 0xD7: case 0xEC: case 0xED: case 0xEE: case 0xEF: return true;
            case 0xF1: case 0xF5: case 0xF8: case 0xF9: case 0xFA: case 0xFB: case 0xFC: case 0xFD: return true;
            case 0xD0: case 0xD1: case 0xD2: case 0xD3: return modRMWith(0);
            case 0xD4: case 0xD5: reader_.skip(1); return !wide_;  // aam, aad
            case 0xE0: case 0xE1: case 0xE2: case 0xE3: return branch(1, Flow::loop);
            case 0xE8: return branch(4, Flow::call);
            case 0xE9: return branch(4, Flow::jump);
            case 0xEA: reader_.skip(fullImmediate() + 2); return ends() && !wide_;  // jmp far
            case 0xEB: return branch(1, Flow::jump);
            case 0xF6: {  // test imm8 under /0 and /1
                uint8_t m = modRM();
                if (regField(m) < 2) reader_.skip(1);
                return true;
            }
            case 0xF7: {
                uint8_t m = modRM();
                if (regField(m) < 2) reader_.skip(fullImmediate());
                return true;
            }
            case 0xFE: return regField(modRM()) < 2;  // inc, dec
            case 0xFF: {  // inc, dec, call, call far, jmp, jmp far, push
                unsigned reg = regField(modRM());
                if (reg == 4 || reg == 5) ends();
                return reg != 7;
            }
        }
        return false;  // bound or EVEX, salc
    }

    bool twoByte() {
        uint8_t op = reader_.byte();
        if (op >= 0x80 && op <= 0x8F) return branch(4, Flow::conditional);
        if (op >= 0xC8 && op <= 0xCF) return true;  // bswap
        if (op >= 0x20 && op <= 0x23) {             // mov with a control or debug register: register operands only
            reader_.skip(1);
            return true;
        }
        switch (op) {
            case 0x38: reader_.byte(); return modRMWith(0);
            case 0x3A: reader_.byte(); return modRMWith(1);
            case 0x70: case 0x71: case 0x72: case 0x73: case 0xA4: case 0xAC: case 0xBA: case 0xC2: case 0xC4:
            case 0xC5: case 0xC6:
                return modRMWith(1);
            // syscall, clts, sysret, invd, wbinvd, femms, wrmsr, rdtsc, rdmsr, rdpmc, sysenter, sysexit,
            // getsec, emms, push fs, pop fs, cpuid, push gs, pop gs, rsm
            case 0x05: case 0x06: case 0x07: case 0x08: case 0x09: case 0x0E: case 0x30: case 0x31: case 0x32:
            case 0x33: case 0x34: case 0x35: case 0x37: case 0x77: case 0xA0: case 0xA1: case 0xA2: case 0xA8:
            case 0xA9: case 0xAA:
                return true;
            case 0x0B: return ends();  // ud2
            case 0xB9: case 0xFF: modRM(); return ends();  // ud1, ud0
            // 3DNow!, vmread and vmwrite or SSE4a, and gaps of the map
            case 0x04: case 0x0A: case 0x0C: case 0x0F: case 0x24: case 0x25: case 0x26: case 0x27: case 0x36:
            case 0x39: case 0x3B: case 0x3C: case 0x3D: case 0x3E: case 0x3F: case 0x78: case 0x79: case 0x7A:
            case 0x7B:
                return false;
        }
        return modRMWith(0);
    }

    Reader reader_;
    const bool wide_;
    bool operandSize_ = false, addressSize_ = false, rexW_ = false;
    Instruction result_;
};

}  // namespace

Instruction decodeInstruction(std::span<const uint8_t> code, CodeWidth width) { return Decoder(code, width).decode(); }
