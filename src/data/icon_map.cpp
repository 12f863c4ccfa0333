#include "icon_map.h"

#include <windows.h>

#include <cstdint>
#include <new>
#include <optional>

#include "data/json_document.h"
#include "data/whole_file.h"
#include "host/carried_files.h"
#include "host/toolkit_text.h"

namespace {

const char* const tablePath = "\\lib\\Tarvolin\\Control\\icon.json";
const char* const imageDirectory = "\\lib\\Tarvolin\\Control\\DarkIcons\\";
constexpr UINT gbkCodePage = 936;

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The table as it was read, and the file's size and last-write time then.
// Only the UI thread looks icons up.
struct KeptTable {
    std::string path;
    uint64_t size;
    uint64_t lastWriteTime;
    IconIndex index;
};

std::optional<KeptTable>& keptTable() {
    static std::optional<KeptTable> kept;
    return kept;
}

uint64_t joined(DWORD high, DWORD low) { return uint64_t(high) << 32 | low; }

// The index of the table file at `path`, read again unless the file has the
// size and last-write time it had when it was read; null when there is no
// such file.
const IconIndex* indexOfTable(const std::string& path) {
    std::optional<KeptTable>& kept = keptTable();
    WIN32_FILE_ATTRIBUTE_DATA file;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &file)) {
        kept.reset();  // a table put back later is read anew, whatever its size and time
        return nullptr;
    }
    uint64_t size = joined(file.nFileSizeHigh, file.nFileSizeLow);
    uint64_t written = joined(file.ftLastWriteTime.dwHighDateTime, file.ftLastWriteTime.dwLowDateTime);
    if (!kept || kept->path != path || kept->size != size || kept->lastWriteTime != written) {
        kept.reset();  // the old index goes first: the file may have grown
        kept.emplace(KeptTable{path, size, written, IconIndex(decodeIconTable(readWholeFile(path)))});
    }
    return &kept->index;
}

}  // namespace

std::string decodeIconTable(std::string_view fileBytes) {
    std::string_view text = fileBytes.substr(0, fileBytes.find('\0'));
    std::string decoded(text.size(), '\0');  // decoding never makes the text longer
    size_t length = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
            decoded[length++] = char(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            decoded[length++] = c == '+' ? ' ' : c;
        }
    }
    decoded.resize(length);
    std::string gbk = codePageFromWide(gbkCodePage, wideFromCodePage(CP_UTF8, decoded));
    return gbk.substr(0, gbk.find('\0'));
}

std::string foldLatinCase(std::string_view gbk) {
    std::string folded(gbk);
    for (size_t i = 0; i < folded.size(); ++i) {
        unsigned char c = folded[i];
        if (c >= 0x81 && c <= 0xFE && i + 1 < folded.size())
            ++i;  // a GBK lead byte: its trail byte may look like a letter but is none
        else if (c >= 'A' && c <= 'Z')
            folded[i] = char(c - 'A' + 'a');
    }
    return folded;
}

IconIndex::IconIndex(std::string_view decodedTable) {
    JsonDocument table;
    if (!table.parse(decodedTable, false)) return;
    const JsonNode* root = table.root();
    const size_t entries = root->count();
    // The names and file of every entry, made GBK all in one conversion.
    const WideText memberNames[] = {wideFromCodePage(gbkCodePage, "eName"), wideFromCodePage(gbkCodePage, "cName"),
                                    wideFromCodePage(gbkCodePage, "iCons")};
    std::vector<WideTextView> texts;
    texts.reserve(3 * entries);
    for (size_t i = 0; i < entries; ++i) {
        const JsonNode* entry = root->child(int64_t(i));
        for (const WideText& name : memberNames) {
            const JsonNode* member = entry->member(name);
            texts.push_back(member ? member->string() : WideTextView());
        }
    }
    std::vector<std::string> gbk = codePageFromWide(gbkCodePage, texts);
    files_.reserve(entries);
    entries_.reserve(2 * entries);
    for (size_t i = 0; i < entries; ++i) {
        files_.push_back(std::move(gbk[3 * i + 2]));
        entries_.try_emplace(foldLatinCase(gbk[3 * i]), i);  // an earlier entry keeps the name
        entries_.try_emplace(foldLatinCase(gbk[3 * i + 1]), i);
    }
}

const std::string* IconIndex::iconFileFor(std::string_view itemText) const {
    auto found = entries_.find(foldLatinCase(itemText));
    return found == entries_.end() ? nullptr : &files_[found->second];
}

HIMAGE IconMap::lookUpIcon(const char* itemText) {
    try {
        std::string runDirectory = executableDirectory();
        const IconIndex* index = indexOfTable(runDirectory + tablePath);
        const std::string* file = index ? index->iconFileFor(itemText ? itemText : "") : nullptr;
        if (!file) return nullptr;
        return XImage_LoadFile(toToolkitText(runDirectory + imageDirectory + *file).c_str(), FALSE);
    } catch (const std::bad_alloc&) {
        return nullptr;  // a table too large to hold gives no icon
    }
}
