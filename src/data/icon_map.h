// The icons of the component box: the icon table "lib\Tarvolin\Control\icon.json"
// below the run directory pairs component names with image files below
// "lib\Tarvolin\Control\DarkIcons\". The table is kept, indexed by name,
// between lookups, and read again as soon as its size or last-write time is
// not what it was when it was read.
#pragma once

#include <xcgui.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class IconMap {
public:
    // The image of the first entry whose "eName" or "cName" equals the item
    // text (GBK; null reads as empty) up to the case of Latin letters, loaded
    // by the toolkit; 0 when the table is missing or bad or nothing matches.
    static HIMAGE lookUpIcon(const char* itemText);
};

// The entries of a decoded icon table by name: each "eName" and "cName",
// folded, leads to the "iCons" of the first entry in file order that has it.
// A missing member or one that is no string is the empty name or file.
class IconIndex {
public:
    IconIndex() = default;
    // Empty when the text is no JSON or its root has no entries.
    explicit IconIndex(std::string_view decodedTable);

    // The "iCons" text for the item text (GBK), or null when no entry matches.
    const std::string* iconFileFor(std::string_view itemText) const;

private:
    std::vector<std::string> files_;                  // the "iCons" of each entry
    std::unordered_map<std::string, size_t> entries_;  // folded name to entry
};

// The table file's bytes as text: up to the first NUL, "%" with two hex
// digits as that byte, "+" as a space, then UTF-8 to GBK, up to the first NUL.
std::string decodeIconTable(std::string_view fileBytes);
// Latin capitals to lower case; GBK double-byte characters stay whole.
std::string foldLatinCase(std::string_view gbk);
