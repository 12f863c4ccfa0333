#include "disassembly_commands.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "debug/readable_memory.h"
#include "debug/trace_log.h"
#include "host/carried_files.h"
#include "panes/host_interception.h"

namespace {

// The pointer-sized value at the start of the argument slot `index` (slots
// are 12 bytes apart; on the target the value is the slot's first 32 bits).
INT_PTR addressArgument(const void* arguments, int index) {
    INT_PTR value = 0;
    std::memcpy(&value, static_cast<const char*>(arguments) + 12 * index, sizeof value);
    return value;
}

INT integerArgument(const void* arguments, int index) {
    INT value = 0;
    std::memcpy(&value, static_cast<const char*>(arguments) + 12 * index, sizeof value);
    return value;
}

// How many bytes from `address` the walk may hand to an engine: the range and
// the longest instruction that may start at its last byte, as far as they
// can be read.
size_t readableForWalk(UINT_PTR address, UINT_PTR length) {
    UINT_PTR wanted = length + longestInstruction - 1;
    if (wanted < length) wanted = length;
    return readableBytes(reinterpret_cast<const void*>(address), wanted);
}

// Loads the engine from the running program's directory, writing it there
// first when it is missing; null when it cannot be loaded.
HMODULE loadEngine(const char* fileName, const CarriedFile& carried) {
    std::string path = executableDirectory() + "\\" + fileName;
    writeCarriedFileWhenMissing(path, carried);
    return LoadLibraryA(path.c_str());
}

void sendToIde(HWND ideMainWindow, DWORD processId, const std::string& payload) {
    HANDLE process = OpenProcess(PROCESS_ALL_ACCESS, FALSE, processId);
    if (!process) return;
    void* block = VirtualAllocEx(process, nullptr, payload.size(), MEM_COMMIT, PAGE_READWRITE);
    if (block) {
        SIZE_T written = 0;
        if (WriteProcessMemory(process, block, payload.data(), payload.size(), &written))
            SendMessageA(ideMainWindow, disasmTextMessage, reinterpret_cast<WPARAM>(block), LPARAM(payload.size()));
        VirtualFreeEx(process, block, 0, MEM_RELEASE);
    }
    CloseHandle(process);
}

struct TopLevelWindow {
    HWND handle;
    DWORD processId;
    DWORD threadId;
    std::string title;
    std::string className;
};

BOOL CALLBACK recordWindow(HWND window, LPARAM list) {
    TopLevelWindow found{window, 0, 0, {}, {}};
    found.threadId = GetWindowThreadProcessId(window, &found.processId);
    char title[256] = {};
    GetWindowTextA(window, title, sizeof title);
    found.title = title;
    char className[50] = {};
    GetClassNameA(window, className, sizeof className);
    found.className = className;
    reinterpret_cast<std::vector<TopLevelWindow>*>(list)->push_back(found);
    return TRUE;
}

}  // namespace

std::string listingLine(UINT_PTR address, const std::string& bytes, const std::string& instruction) {
    char hex[2 * sizeof(UINT_PTR)];
    char* end = std::to_chars(hex, hex + sizeof hex, address, 16).ptr;
    std::transform(hex, end, hex, [](char c) { return char(std::toupper(static_cast<unsigned char>(c))); });
    return std::string(hex, end) + " | " + (bytes + std::string(32, ' ')).substr(0, 24) + " | " + instruction;
}

std::string beaEngineByteText(const unsigned char* bytes, size_t count) {
    std::string text;
    char hex[3];
    for (size_t i = 0; i < count; ++i) {
        std::snprintf(hex, sizeof hex, "%X", bytes[i]);
        if (i > 0) text += ' ';
        text += hex;
    }
    return text;
}

std::string listingText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    if (!text.empty()) text.pop_back();
    return text;
}

LONGLONG beaEngineOptions(INT syntax) {
    bool known = syntax == 0 || syntax == 256 || syntax == 512 || syntax == 1024;
    return LONGLONG(known ? syntax : 512) + 65537;
}

std::vector<std::string> ollyListing(OllyDisasmFunction disasm, UINT_PTR address, UINT_PTR length) {
    std::vector<std::string> lines;
    size_t readable = readableForWalk(address, length);
    OllyDisasmRecord carried{};
    for (UINT_PTR at = address; at - address < length && at - address < readable;) {
        size_t available = std::min<size_t>(readable - (at - address), 1024);
        OllyDisasmRecord record = carried;
        LONG size = disasm(reinterpret_cast<const unsigned char*>(at), ULONG(available), at, &record,
                           ollyDisasmModeCode);
        carried = record;
        if (size <= 0 || size_t(size) > available) break;
        record.dump[sizeof record.dump - 1] = record.text[sizeof record.text - 1] = 0;
        lines.push_back(listingLine(at, record.dump, record.text));
        at += size;
    }
    return lines;
}

std::vector<std::string> beaEngineListing(BeaDisasmFunction disasm, UINT_PTR address, UINT_PTR length,
                                          LONGLONG options) {
    std::vector<std::string> lines;
    size_t readable = readableForWalk(address, length);
    BeaDisasmRecord record{};
    record.address = address;
    record.options = options;
    while (record.address - address < length && record.address - address < readable) {
        size_t available = readable - (record.address - address);
        record.readableBytes = DWORD(std::min<size_t>(available, longestInstruction));
        LONG size = disasm(&record);
        if (size <= 0 || size_t(size) > available) break;
        record.text[sizeof record.text - 1] = 0;
        const auto* bytes = reinterpret_cast<const unsigned char*>(record.address);
        lines.push_back(listingLine(record.address, beaEngineByteText(bytes, size_t(size)), record.text));
        record.address += UINT_PTR(size);
    }
    return lines;
}

void sendListingToIdes(const std::string& text) {
    DWORD ownId = GetCurrentProcessId();
    std::string payload(reinterpret_cast<const char*>(&ownId), sizeof ownId);
    payload += text;

    std::vector<TopLevelWindow> windows;
    EnumWindows(&recordWindow, reinterpret_cast<LPARAM>(&windows));
    for (const TopLevelWindow& frame : windows) {
        if (frame.className != "Tarvolin") continue;
        // The IDE's main window keeps its title ("易语言 - ..."): looked for with an
        // empty title it would never be found, so any title is taken.
        HWND ide = FindWindowExA(frame.handle, nullptr, "ENewFrame", nullptr);
        char className[50] = {};
        if (!ide || !GetClassNameA(ide, className, sizeof className) || std::strcmp(className, "ENewFrame") != 0)
            continue;
        traceLine(" 进程标识:" + std::to_string(frame.processId));
        sendToIde(ide, frame.processId, payload);
    }
}

void WINAPI disassembleWithOlly(void*, INT, void* arguments) {
    INT_PTR address = addressArgument(arguments, 0);
    INT length = integerArgument(arguments, 1);
    if (address <= 0 || length <= 0) return;
    HMODULE engine = loadEngine("olly.dll", carriedOllyDll);
    auto disasm = engineFunction<OllyDisasmFunction>(engine, "Disasm");
    if (disasm) sendListingToIdes(listingText(ollyListing(disasm, UINT_PTR(address), UINT_PTR(length))));
    if (engine) FreeLibrary(engine);
}

void WINAPI disassembleWithBeaEngine(void*, INT, void* arguments) {
    INT syntax = integerArgument(arguments, 0);
    INT_PTR address = addressArgument(arguments, 1);
    INT length = integerArgument(arguments, 2);
    if (address <= 0 || length <= 0) return;
    HMODULE engine = loadEngine("BeaEngine.dll", carriedBeaEngineDll);
    auto disasm = engineFunction<BeaDisasmFunction>(engine, "_Disasm@4");
    if (disasm)
        sendListingToIdes(
            listingText(beaEngineListing(disasm, UINT_PTR(address), UINT_PTR(length), beaEngineOptions(syntax))));
    if (engine) FreeLibrary(engine);
}
