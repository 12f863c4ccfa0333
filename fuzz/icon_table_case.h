// One case of the icon table fuzz target, shared with the tests that replay
// kept inputs. Input: the item text (GBK), a 0xFF byte, then the bytes of the
// table file; without a 0xFF byte all of it is the file and the text is empty.
// Returns false when the decoding, the index or the folding broke one of
// their rules.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "data/icon_map.h"
#include "data/json_document.h"

namespace fuzzcase {

// The icon file for the item text as a walk over the entries in file order,
// by path, finds it; false when no entry matches.
inline bool walkForIconFile(const JsonDocument& table, std::string_view itemText, std::string& file) {
    std::string key = foldLatinCase(itemText);
    int entries = table.countAt("");
    for (int i = 0; i < entries; ++i) {
        std::string entry = "[" + std::to_string(i) + "].";
        if (foldLatinCase(table.textAt(entry + "eName")) == key || foldLatinCase(table.textAt(entry + "cName")) == key) {
            file = table.textAt(entry + "iCons");
            return true;
        }
    }
    return false;
}

inline bool runIconTableCase(std::string_view input) {
    size_t cut = input.find('\xFF');
    std::string_view itemText = cut == std::string_view::npos ? std::string_view() : input.substr(0, cut);
    std::string_view file = cut == std::string_view::npos ? input : input.substr(cut + 1);

    std::string decoded = decodeIconTable(file);
    if (decoded.find('\0') != std::string::npos) return false;
    JsonDocument table;
    if (!table.parse(decoded, false) && table.countAt("") != 0) return false;
    // The index answers as the walk does, for the item text and for the
    // names of the first entries (a walk for each of thousands would be slow).
    const IconIndex index(decoded);
    auto agrees = [&](std::string_view text) {
        std::string walked;
        bool found = walkForIconFile(table, text, walked);
        const std::string* indexed = index.iconFileFor(text);
        return found ? indexed && *indexed == walked : !indexed;
    };
    if (!agrees(itemText)) return false;
    for (int i = 0; i < std::min(table.countAt(""), 32); ++i)
        for (const char* name : {"].eName", "].cName"})
            if (!agrees(table.textAt("[" + std::to_string(i) + name))) return false;
    // Folding keeps the length and is done after one pass.
    std::string folded = foldLatinCase(itemText);
    return folded.size() == itemText.size() && foldLatinCase(folded) == folded;
}

}  // namespace fuzzcase
