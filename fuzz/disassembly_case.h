// One case of the disassembly fuzz targets, shared with the tests that
// replay kept inputs. Both send message 89963 to the main window of an IDE
// whose plug-in runs and which debugs the program `debuggee`, then check the
// pane "反汇编显示" (its list "disassemblyList").
//
// The listing case: the input is the listing text, sent by the program under
// debugging in a block the IDE can read: the list then holds one row per
// line (lines end in CR LF; a zero byte ends the listing) that has exactly
// two "|", its cells trimmed and
// the third without upper-case ASCII letters outside GBK characters.
//
// The message case: the first byte chooses the sender's id (bits 0-1: the
// debugged program, another process, 0, the debugged program's id plus one),
// the block (bits 2-3: readable memory, a block whose end runs into a page
// that cannot be read, no block, a block of another process's memory) and the
// length sent (bits 4-6: the payload's, one less, one more, 3, -1, the
// longest payload taken, one byte more, 0x7FFFFFFF); the rest is the listing.
// The list must change exactly when the message is one to take: from the
// debugged program, at least 4 and at most 16 MiB long, and readable whole.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "sim_control.h"
#include "toolkit/toolkit_state.h"

namespace fuzzcase {

constexpr UINT disassemblyMessage = 89963;
constexpr size_t longestPayload = 16 * 1024 * 1024;

inline trvsim::xc::List* disassemblyList() {
    return dynamic_cast<trvsim::xc::List*>(trvsim::xc::elementOf(trvsim::xc::elementNamed(u"disassemblyList")));
}

inline std::string payloadOf(DWORD sender, std::string_view text) {
    std::string payload(reinterpret_cast<const char*>(&sender), sizeof sender);
    return payload.append(text);
}

// Lines of the listing that make rows: CR LF apart, exactly two "|"; the
// listing ends at a zero byte.
inline size_t rowLines(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    size_t rows = 0;
    for (size_t start = 0;;) {
        size_t end = text.find("\r\n", start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (std::count(line.begin(), line.end(), '|') == 2) ++rows;
        if (end == std::string_view::npos) return rows;
        start = end + 2;
    }
}

// Whether every row's cells are trimmed and its third cell lower-cased.
inline bool rowsHold(const trvsim::xc::List& list) {
    for (const auto& row : list.rows) {
        if (row.size() < 3) return false;
        for (size_t c = 0; c < 3; ++c) {
            const std::u16string& cell = row[c];
            if (!cell.empty() && (cell.front() == u' ' || cell.back() == u' ')) return false;
        }
        // A letter after a non-ASCII unit may be the second byte of a pair the
        // code page conversion did not take as one character.
        const std::u16string& third = row[2];
        for (size_t i = 0; i < third.size(); ++i)
            if (third[i] >= u'A' && third[i] <= u'Z' && (i == 0 || third[i - 1] < 0x80)) return false;
    }
    return true;
}

// A block of this process's own pages for `size` bytes, followed by a page
// that cannot be read; the bytes are placed at its start or so that they
// end where the readable pages end.
class GuardedBlock {
public:
    GuardedBlock(std::string_view bytes, bool atTheEdge) {
        readable_ = (bytes.size() + page - 1) / page * page;
        base_ = static_cast<char*>(VirtualAlloc(nullptr, readable_ + page, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        DWORD old = 0;
        VirtualProtect(base_ + readable_, page, PAGE_NOACCESS, &old);
        at_ = atTheEdge ? base_ + readable_ - bytes.size() : base_;
        std::memcpy(at_, bytes.data(), bytes.size());
        readable_ -= size_t(at_ - base_);
    }
    ~GuardedBlock() { VirtualFree(base_, 0, MEM_RELEASE); }
    const char* at() const { return at_; }
    size_t readable() const { return readable_; }  // from at()

private:
    static constexpr size_t page = 4096;
    char* base_;
    char* at_;
    size_t readable_;
};

inline LRESULT sendBlock(HWND ideMain, const void* block, LONG_PTR length) {
    return SendMessageA(ideMain, disassemblyMessage, reinterpret_cast<WPARAM>(block), LPARAM(length));
}

inline bool runListingCase(std::string_view input, HWND ideMain, DWORD debuggee) {
    const GuardedBlock block(payloadOf(debuggee, input), true);
    sendBlock(ideMain, block.at(), LONG_PTR(input.size() + 4));
    const trvsim::xc::List* list = disassemblyList();
    return list && list->rows.size() == rowLines(input) && rowsHold(*list);
}

inline bool runMessageCase(std::string_view input, HWND ideMain, DWORD debuggee) {
    if (input.empty()) return true;
    const unsigned char choice = static_cast<unsigned char>(input[0]);
    input.remove_prefix(1);
    trvsim::xc::List* list = disassemblyList();
    if (!list) return false;
    // A known listing first, so that a change shows.
    const GuardedBlock known(payloadOf(debuggee, "K | K | K"), false);
    sendBlock(ideMain, known.at(), 13);
    if (list->rows.size() != 1) return false;

    const DWORD senders[] = {debuggee, debuggee + 0x400, 0, debuggee + 1};
    const DWORD sender = senders[choice & 3];
    const std::string payload = payloadOf(sender, input);
    const LONG_PTR size = LONG_PTR(payload.size());
    const LONG_PTR lengths[] = {size, size - 1, size + 1, 3, -1, LONG_PTR(longestPayload),
                                LONG_PTR(longestPayload) + 1, 0x7FFFFFFF};
    const LONG_PTR length = lengths[(choice >> 4) & 7];
    bool readable = false;
    switch ((choice >> 2) & 3) {
        case 0:
        case 1: {
            const GuardedBlock block(payload, (choice >> 2) & 1);
            readable = length >= 0 && size_t(length) <= block.readable();
            sendBlock(ideMain, block.at(), length);
            break;
        }
        case 2: sendBlock(ideMain, nullptr, length); break;
        case 3:  // the payload in another process's memory
            trvsim::runInProcess(debuggee + 0x400, [&] {
                const GuardedBlock theirs(payload, false);
                sendBlock(ideMain, theirs.at(), length);
            });
            break;
    }

    const bool taken = sender == debuggee && length >= 4 && size_t(length) <= longestPayload && readable;
    const bool unchanged = list->rows.size() == 1 && list->rows[0].size() == 3 && list->rows[0][2] == u"k";
    if (!taken) return unchanged;
    if (length <= size && list->rows.size() != rowLines(input.substr(0, size_t(length) - 4))) return false;
    return rowsHold(*list);
}

}  // namespace fuzzcase
