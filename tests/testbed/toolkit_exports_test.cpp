// The toolkit stand-in XCGUI.dll exports every toolkit function the plug-in
// binds, under the undecorated name the plug-in looks up. Run under Wine.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ToolkitExports, EveryFunctionThePluginBindsIsExportedUnderItsName) {
    HMODULE toolkit = LoadLibraryA("XCGUI.dll");
    ASSERT_NE(toolkit, nullptr);
    std::vector<std::string> missing;
#define TRV_XCGUI_FUNCTION(result, name, parameters, arguments) \
    if (!GetProcAddress(toolkit, #name)) missing.push_back(#name);
#include <xcgui_functions.h>
#undef TRV_XCGUI_FUNCTION
    EXPECT_EQ(missing, std::vector<std::string>{});
    FreeLibrary(toolkit);
}
