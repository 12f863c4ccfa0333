// Text conversion and paths of the Windows test bed: the platform's own code
// page conversions, and Windows paths that are host paths already.
#include <windows.h>

#include "testbed_control.h"

namespace trvsim {

namespace {

constexpr UINT gbk = 936;

WString toWide(UINT codePage, const std::string& text) {
    if (text.empty()) return {};
    int length = MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), nullptr, 0);
    WString wide(size_t(length), WCHAR(0));
    MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), wide.data(), length);
    return wide;
}

std::string fromWide(UINT codePage, const WString& text) {
    if (text.empty()) return {};
    int length = WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(size_t(length), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), narrow.data(), length, nullptr, nullptr);
    return narrow;
}

}  // namespace

std::string gbkToUtf8(const std::string& text) { return fromWide(CP_UTF8, toWide(gbk, text)); }
std::string utf8ToGbk(const std::string& text) { return fromWide(gbk, toWide(CP_UTF8, text)); }
WString gbkToUtf16(const std::string& text) { return toWide(gbk, text); }
std::string utf16ToGbk(const WString& text) { return fromWide(gbk, text); }

std::string hostPathOf(const std::string& windowsPath) {
    char full[MAX_PATH];
    DWORD length = GetFullPathNameA(windowsPath.c_str(), sizeof full, full, nullptr);
    return length && length < sizeof full ? std::string(full, length) : std::string();
}

}  // namespace trvsim
