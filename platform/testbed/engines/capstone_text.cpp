#include "capstone_text.h"

#include <capstone/capstone.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// A Capstone handle in one syntax, open while it lives.
class Decoder {
public:
    explicit Decoder(bool att) {
        if (cs_open(CS_ARCH_X86, CS_MODE_32, &handle) != CS_ERR_OK) {
            handle = 0;
            return;
        }
        if (att) cs_option(handle, CS_OPT_SYNTAX, CS_OPT_SYNTAX_ATT);
        instruction = cs_malloc(handle);
    }
    ~Decoder() {
        if (instruction) cs_free(instruction, 1);
        if (handle) cs_close(&handle);
    }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    DecodedInstruction decode(const unsigned char* bytes, size_t size, uint64_t address) {
        DecodedInstruction decoded;
        if (!instruction || !bytes || size == 0) return decoded;
        const uint8_t* code = bytes;
        if (!cs_disasm_iter(handle, &code, &size, &address, instruction)) return decoded;
        decoded.length = instruction->size;
        decoded.mnemonic = instruction->mnemonic;
        decoded.operands = instruction->op_str;
        return decoded;
    }

private:
    csh handle = 0;
    cs_insn* instruction = nullptr;
};

std::string erased(std::string text, const std::string& part) {
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
    return text;
}

}  // namespace

DecodedInstruction decodeInstruction(const unsigned char* bytes, size_t size, uint64_t address, bool att) {
    return Decoder(att).decode(bytes, size, address);
}

std::string withoutOperandSizes(std::string operands) {
    for (const char* size : {"xmmword", "ymmword", "zmmword", "tbyte", "qword", "dword", "fword", "word", "byte"})
        operands = erased(operands, std::string(size) + " ptr ");
    return operands;
}

std::string withoutPtr(std::string operands) { return erased(operands, " ptr"); }

std::string upperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

void copyText(char* field, size_t size, const std::string& text) {
    size_t length = std::min(text.size(), size - 1);
    std::memcpy(field, text.data(), length);
    field[length] = 0;
}
