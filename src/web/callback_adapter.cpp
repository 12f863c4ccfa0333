#include "callback_adapter.h"

#include <cstring>
#include <initializer_list>

CallbackAdapter::CallbackAdapter(const void* handler, int argumentCount) {
#if defined(__i386__)
    stubSize = 6 * argumentCount + 12;
    stub = static_cast<BYTE*>(VirtualAlloc(nullptr, stubSize, MEM_RESERVE | MEM_COMMIT, PAGE_EXECUTE_READWRITE));
    if (!stub) {
        stubSize = 0;
        return;
    }
    BYTE* at = stub;
    auto put = [&at](std::initializer_list<BYTE> bytes) {
        for (BYTE b : bytes) *at++ = b;
    };
    auto putLong = [&at](DWORD value) {
        std::memcpy(at, &value, 4);
        at += 4;
    };
    put({0x55, 0x8B, 0xEC});  // push ebp; mov ebp, esp
    put({0xB8});              // mov eax, handler
    putLong(DWORD(reinterpret_cast<UINT_PTR>(handler)));
    // push dword [ebp + 4(n-k) + 4]: the caller's arguments, the last first
    for (int k = 0; k < argumentCount; ++k) {
        put({0xFF, 0xB5});
        putLong(DWORD(4 * (argumentCount - k) + 4));
    }
    put({0xFF, 0xD0, 0x5D, 0xC3});  // call eax; pop ebp; ret
    code = stub;
#else
    (void)argumentCount;
    code = handler;
#endif
}

CallbackAdapter::~CallbackAdapter() {
    if (stub) VirtualFree(stub, 0, MEM_RELEASE);
}
