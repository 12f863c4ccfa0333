// The library's two disassembly commands. They run inside the program under
// debugging: they disassemble a stretch of its memory with one of the two
// carried engines and send the listing to every IDE that carries the plug-in.
#pragma once

#include <windows.h>

#include <disassembler_engines.h>

#include <string>
#include <vector>

// The routines of the two library commands, called by the host inside the
// program under debugging: result slot, argument count, arguments.
void WINAPI disassembleWithOlly(void* result, INT count, void* arguments);
void WINAPI disassembleWithBeaEngine(void* result, INT count, void* arguments);

// The longest payload an IDE takes (the sender's id and the listing).
constexpr size_t longestDisassemblyPayload = 16 * 1024 * 1024;

// One listing line: the address in upper-case hexadecimal, the bytes column
// (cut or padded to 24 characters) and the instruction, joined by " | ".
std::string listingLine(UINT_PTR address, const std::string& bytes, const std::string& instruction);
// The byte text of a BeaEngine line: each byte in upper-case hexadecimal
// without a leading zero, one space between two.
std::string beaEngineByteText(const unsigned char* bytes, size_t count);
// Every line followed by CR LF, without the very last byte.
std::string listingText(const std::vector<std::string>& lines);
// The engine option value of a syntax: 0, 256, 512 and 1024 are kept, any
// other non-zero value becomes 512; then 65537 is added.
LONGLONG beaEngineOptions(INT syntax);

// The walks over [address, address + length): one line per instruction.
// Each stops at an instruction the engine cannot decode and at the first byte
// the process cannot read.
std::vector<std::string> ollyListing(OllyDisasmFunction disasm, UINT_PTR address, UINT_PTR length);
std::vector<std::string> beaEngineListing(BeaDisasmFunction disasm, UINT_PTR address, UINT_PTR length,
                                          LONGLONG options);

// Sends the payload (own process id, then the text) to the main window of
// every IDE that carries the plug-in.
void sendListingToIdes(const std::string& text);
