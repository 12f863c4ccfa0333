#include "web/callback_adapter.h"

#include <gtest/gtest.h>
#include <web_engine.h>

#include <vector>

namespace {

// Arguments the handler was called with.
std::vector<INT_PTR> seen;

long long WINAPI fiveArguments(INT_PTR a, INT_PTR b, INT_PTR c, INT_PTR d, INT_PTR e) {
    seen = {a, b, c, d, e};
    return 0x1122334455667788LL;
}

}  // namespace

// The engine calls with the caller removing the arguments; the handler removes its own.
TEST(CallbackAdapterTest, TheEngineCallsAHandlerThroughItsAdapter) {
    CallbackAdapter adapter(reinterpret_cast<const void*>(&fiveArguments), 5);
    using EngineCall = long long(WKE_CALL*)(INT_PTR, INT_PTR, INT_PTR, INT_PTR, INT_PTR);
    auto call = adapter.entry<EngineCall>();
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call(1, 2, 3, 4, 5), 0x1122334455667788LL);
    EXPECT_EQ(seen, (std::vector<INT_PTR>{1, 2, 3, 4, 5}));
#if defined(__i386__)
    // push ebp; mov ebp,esp; mov eax,H; push [ebp+24] ... push [ebp+8]; call eax; pop ebp; ret
    std::vector<BYTE> expected{0x55, 0x8B, 0xEC, 0xB8};
    auto address = DWORD(reinterpret_cast<UINT_PTR>(&fiveArguments));
    for (int i = 0; i < 4; ++i) expected.push_back(BYTE(address >> (8 * i)));
    for (BYTE displacement : {24, 20, 16, 12, 8}) expected.insert(expected.end(), {0xFF, 0xB5, displacement, 0, 0, 0});
    expected.insert(expected.end(), {0xFF, 0xD0, 0x5D, 0xC3});
    ASSERT_EQ(adapter.size(), 6 * 5 + 12);
    EXPECT_EQ(std::vector<BYTE>(adapter.bytes(), adapter.bytes() + adapter.size()), expected);
#else
    EXPECT_EQ(reinterpret_cast<const void*>(call), reinterpret_cast<const void*>(&fiveArguments));
#endif
}
