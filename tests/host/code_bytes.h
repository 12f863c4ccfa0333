// Reading code and its page protection, for the hook engine's tests.
#pragma once

#include <windows.h>

#include <vector>

inline std::vector<BYTE> bytesAt(UINT_PTR address, size_t count) {
    auto* code = reinterpret_cast<const BYTE*>(address);
    return {code, code + count};
}

inline DWORD protectionAt(UINT_PTR address) {
    MEMORY_BASIC_INFORMATION info{};
    VirtualQuery(reinterpret_cast<const void*>(address), &info, sizeof info);
    return info.Protect;
}
