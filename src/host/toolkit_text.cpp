#include "toolkit_text.h"

#include <algorithm>

ToolkitText toToolkitText(const std::string& gbk) {
    if (gbk.empty()) return {};
    // ASCII is the same in both: names, numbers and file names need no conversion.
    if (std::all_of(gbk.begin(), gbk.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return ToolkitText(gbk.begin(), gbk.end());
    // One conversion: a GBK text never has more UTF-16 units than bytes.
    ToolkitText text(gbk.size(), WCHAR(0));
    int length = XC_AnsiToUnicode(gbk.data(), int(gbk.size()), text.data(), int(text.size()));
    text.resize(size_t(length > 0 ? length : 0));
    return text;
}

std::string fromToolkitText(const WCHAR* text) { return text ? XC_wtoa(text) : std::string(); }

HELE elementNamed(const std::string& name) {
    return static_cast<HELE>(XC_GetObjectByName(toToolkitText(name).c_str()));
}
