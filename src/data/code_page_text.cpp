#include "code_page_text.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>

namespace {

// A narrow run starts at a byte beyond ASCII and ends before a byte below
// 0x40, which is never the second byte of a GBK character nor part of a UTF-8
// sequence. The bytes of a run become ASCII from 0x40 up or characters beyond
// ASCII.
bool startsRun(char c) { return static_cast<unsigned char>(c) >= 0x80; }
bool endsRun(char c) { return static_cast<unsigned char>(c) < 0x40; }
// A wide run is what lies beyond ASCII, surrogate pairs whole; it becomes
// double-byte characters, UTF-8 sequences or the replacement "?".
bool startsRun(WCHAR c) { return c >= 0x80; }
bool endsRun(WCHAR c) { return c < 0x80; }

// The runs of all texts are joined, each followed by a boundary, and
// converted at once; the result is cut at the boundaries. In narrow text the
// boundary is the byte that ends the run in the text itself, so the platform
// sees each run as it stands in the text, and nothing it makes of a run is
// below 0x40. In wide text the boundary is the unit 1, which nothing made of
// a run is. A run that ends its text has the boundary 1 too, and the last run
// of all none, as the end of the text follows it.
constexpr int endBoundary = 1;
char boundaryAfter(std::string_view text, size_t end) { return end < text.size() ? text[end] : char(endBoundary); }
WCHAR boundaryAfter(WideTextView, size_t) { return WCHAR(endBoundary); }
bool isBoundary(WCHAR c) { return c < 0x40; }
bool isBoundary(char c) { return c == endBoundary; }

int convertOnPlatform(UINT codePage, std::string_view text, WCHAR* out, int room) {
    return MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), out, room);
}

int convertOnPlatform(UINT codePage, WideTextView text, char* out, int room) {
    return WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), out, room, nullptr, nullptr);
}

// One call of the platform, with room for the longest result: a byte becomes
// at most one UTF-16 unit, a UTF-16 unit at most two GBK or three UTF-8 bytes.
template <class To, class From>
std::basic_string<To> convertWhole(UINT codePage, std::basic_string_view<From> text) {
    const size_t mostPerUnit = sizeof(To) > 1 ? 1 : codePage == CP_UTF8 ? 3 : 2;
    if (text.empty() || text.size() > size_t(INT_MAX)) return {};
    size_t room = text.size() <= size_t(INT_MAX) / mostPerUnit ? text.size() * mostPerUnit : size_t(INT_MAX);
    std::basic_string<To> out(room, To(0));
    int length = convertOnPlatform(codePage, text, out.data(), int(room));
    out.resize(size_t(std::max(length, 0)));
    return out;
}

// How many units at the front of the text start no run. Narrow text is
// looked at eight bytes at a time.
size_t asciiPrefix(std::string_view text) {
    size_t i = 0;
    for (uint64_t word; i + 8 <= text.size(); i += 8) {
        std::memcpy(&word, text.data() + i, 8);
        if (word & 0x8080808080808080u) break;
    }
    while (i < text.size() && !startsRun(text[i])) ++i;
    return i;
}

size_t asciiPrefix(WideTextView text) {
    size_t i = 0;
    for (uint64_t units; i + 4 <= text.size(); i += 4) {
        std::memcpy(&units, text.data() + i, 8);
        if (units & 0xFF80FF80FF80FF80u) break;
    }
    while (i < text.size() && !startsRun(text[i])) ++i;
    return i;
}

// Four bytes in the low half of `bytes` to four 16-bit units, and back.
static_assert(std::endian::native == std::endian::little && sizeof(WCHAR) == 2);
uint64_t spread(uint64_t bytes) {
    bytes = (bytes | bytes << 16) & 0x0000FFFF0000FFFFu;
    return (bytes | bytes << 8) & 0x00FF00FF00FF00FFu;
}
uint32_t pack(uint64_t units) {
    units = (units | units >> 8) & 0x0000FFFF0000FFFFu;
    return uint32_t(units | units >> 16);
}

// ASCII copied eight bytes or four units at a time.
void copyAscii(std::string_view ascii, WCHAR* out) {
    size_t i = 0;
    for (uint64_t word, units; i + 8 <= ascii.size(); i += 8) {
        std::memcpy(&word, ascii.data() + i, 8);
        units = spread(word & 0xFFFFFFFFu);
        std::memcpy(out + i, &units, 8);
        units = spread(word >> 32);
        std::memcpy(out + i + 4, &units, 8);
    }
    for (; i < ascii.size(); ++i) out[i] = WCHAR(static_cast<unsigned char>(ascii[i]));
}

void copyAscii(WideTextView ascii, char* out) {
    size_t i = 0;
    for (uint64_t units; i + 4 <= ascii.size(); i += 4) {
        std::memcpy(&units, ascii.data() + i, 8);
        uint32_t bytes = pack(units);
        std::memcpy(out + i, &bytes, 4);
    }
    for (; i < ascii.size(); ++i) out[i] = char(ascii[i]);
}

template <class To, class From>
std::vector<std::basic_string<To>> convertTexts(UINT codePage, const std::vector<std::basic_string_view<From>>& texts) {
    struct Run {
        size_t text, start, end;
    };
    std::vector<Run> runs;
    std::basic_string<From> joined;
    for (size_t t = 0; t < texts.size(); ++t) {
        const std::basic_string_view<From> text = texts[t];
        for (size_t start = asciiPrefix(text), end; start < text.size(); start = end + asciiPrefix(text.substr(end))) {
            end = start + 1;
            while (end < text.size() && !endsRun(text[end])) ++end;
            runs.push_back({t, start, end});
            joined.append(text.substr(start, end - start));
            joined += boundaryAfter(text, end);
        }
    }
    const bool lastRunEndsAll = !runs.empty() && runs.back().text + 1 == texts.size() && runs.back().end == texts.back().size();
    if (lastRunEndsAll) joined.pop_back();

    std::vector<std::basic_string<To>> out(texts.size());
    const std::basic_string<To> converted = convertWhole<To>(codePage, std::basic_string_view<From>(joined));
    std::vector<std::basic_string_view<To>> pieces;
    bool split = true;
    size_t start = 0;
    for (size_t at = 0; at < converted.size(); ++at) {
        if (!isBoundary(converted[at])) continue;
        const size_t r = pieces.size();
        split = split && r < runs.size() && converted[at] == To(boundaryAfter(texts[runs[r].text], runs[r].end));
        pieces.push_back(std::basic_string_view<To>(converted).substr(start, at - start));
        start = at + 1;
    }
    if (lastRunEndsAll)
        pieces.push_back(std::basic_string_view<To>(converted).substr(start));
    else
        split = split && start == converted.size();
    if (!split || pieces.size() != runs.size()) {
        // The platform did not keep the runs apart: each text whole, then.
        for (size_t t = 0; t < texts.size(); ++t) out[t] = convertWhole<To>(codePage, texts[t]);
        return out;
    }
    for (size_t t = 0, r = 0; t < texts.size(); ++t) {
        const std::basic_string_view<From> text = texts[t];
        const size_t firstRun = r;
        size_t size = text.size();
        for (; r < runs.size() && runs[r].text == t; ++r) size += pieces[r].size() - (runs[r].end - runs[r].start);
        out[t].resize(size);
        To* to = out[t].data();
        size_t copied = 0;
        for (size_t i = firstRun; i < r; ++i) {
            copyAscii(text.substr(copied, runs[i].start - copied), to);
            to += runs[i].start - copied;
            to = std::copy(pieces[i].begin(), pieces[i].end(), to);
            copied = runs[i].end;
        }
        copyAscii(text.substr(copied), to);
    }
    return out;
}

}  // namespace

WideText wideFromCodePage(UINT codePage, std::string_view text) {
    return std::move(convertTexts<WCHAR>(codePage, std::vector<std::string_view>{text})[0]);
}

std::string codePageFromWide(UINT codePage, WideTextView text) {
    return std::move(convertTexts<char>(codePage, std::vector<WideTextView>{text})[0]);
}

std::vector<std::string> codePageFromWide(UINT codePage, const std::vector<WideTextView>& texts) {
    return convertTexts<char>(codePage, texts);
}
