#include "readable_memory.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>

namespace {

bool isReadable(DWORD protect) {
    const DWORD readable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                           PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    return (protect & readable) && !(protect & (PAGE_GUARD | PAGE_NOACCESS));
}

}  // namespace

size_t readableBytes(const void* address, size_t wanted) {
    auto start = reinterpret_cast<uintptr_t>(address);
    wanted = std::min<size_t>(wanted, UINTPTR_MAX - start);
    size_t readable = 0;
    while (readable < wanted) {
        MEMORY_BASIC_INFORMATION region{};
        if (!VirtualQuery(reinterpret_cast<const void*>(start + readable), &region, sizeof region)) break;
        if (region.State != MEM_COMMIT || !isReadable(region.Protect)) break;
        uintptr_t regionEnd = reinterpret_cast<uintptr_t>(region.BaseAddress) + region.RegionSize;
        if (regionEnd <= start + readable) break;
        readable = regionEnd - start;
    }
    return std::min(readable, wanted);
}
