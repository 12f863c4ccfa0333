#include "toolkit_text.h"

#include <algorithm>

ToolkitText toToolkitText(const std::string& gbk) {
    if (gbk.empty()) return {};
    // ASCII is the same in both: names, numbers and file names need no conversion.
    if (std::all_of(gbk.begin(), gbk.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return ToolkitText(gbk.begin(), gbk.end());
    int length = XC_AnsiToUnicode(gbk.data(), int(gbk.size()), nullptr, 0);
    ToolkitText text(size_t(length > 0 ? length : 0), WCHAR(0));
    if (length > 0) XC_AnsiToUnicode(gbk.data(), int(gbk.size()), text.data(), length);
    return text;
}

std::string fromToolkitText(const WCHAR* text) { return text ? XC_wtoa(text) : std::string(); }

HELE elementNamed(const std::string& name) {
    return static_cast<HELE>(XC_GetObjectByName(toToolkitText(name).c_str()));
}
