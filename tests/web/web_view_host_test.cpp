#include "web/web_view_host.h"

#include <gtest/gtest.h>

#include "sim_control.h"
#include "web_engine/web_engine_state.h"

using namespace trvsim;

namespace {

LRESULT CALLBACK plainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND plainWindow() {
    static bool registered = [] {
        WNDCLASSA cls{};
        cls.lpfnWndProc = plainProcedure;
        cls.lpszClassName = "TrvPlainViewWindow";
        return RegisterClassA(&cls) != 0;
    }();
    (void)registered;
    return CreateWindowExA(0, "TrvPlainViewWindow", "", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

class WebViewHostTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (HWND w : windows) DestroyWindow(w);
        releaseWebViewHosting();
        web::resetWebEngine();
    }
    HWND window() { return windows.emplace_back(plainWindow()); }
    std::vector<HWND> windows;
};

TEST_F(WebViewHostTest, ASecondViewOnTheSameObjectFailsAndKeepsTheFirst) {
    HWND first = window(), second = window();
    WebViewHost host;
    ASSERT_TRUE(host.createInWindow(first));
    wkeWebView made = host.view;
    EXPECT_FALSE(host.createInWindow(second));
    EXPECT_EQ(host.view, made);
    EXPECT_EQ(web::webEngine().views.size(), 1u);
    EXPECT_EQ(web::webView(made)->window, first);
    EXPECT_FALSE(isSubclassed(second));
    EXPECT_EQ(GetPropA(second, "wkeEThis"), nullptr);
    EXPECT_EQ(web::webView(made)->width, 200);
    EXPECT_EQ(web::webView(made)->height, 100);
    host.destroy();
}

TEST_F(WebViewHostTest, CreationWithoutAWindowOrWithAWindowThatIsNone) {
    WebViewHost bare;
    EXPECT_TRUE(bare.createInWindow(nullptr));  // a view embedded nowhere
    ASSERT_NE(bare.view, nullptr);
    EXPECT_EQ(web::webView(bare.view)->window, nullptr);
    WebViewHost lost;
    EXPECT_FALSE(lost.createInWindow(reinterpret_cast<HWND>(UINT_PTR(0x7FFF0))));
    EXPECT_EQ(lost.view, nullptr);
    EXPECT_EQ(web::webEngine().views.size(), 1u);
    // The engine is started and the keyboard hook installed once, however many views.
    auto& calls = web::webEngine().calls;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "wkeInitialize"), 1);
    bare.destroy();
}

TEST_F(WebViewHostTest, DestroyingTheWindowRestoresItsProcedureFirstThenDestroysTheView) {
    HWND w = window();
    WebViewHost host;
    ASSERT_TRUE(host.createInWindow(w));
    web::View* v = web::webView(host.view);
    EXPECT_TRUE(isSubclassed(w));
    DestroyWindow(w);
    windows.clear();
    EXPECT_TRUE(v->destroyed);
    EXPECT_EQ(v->windowProcedureAtDestroy, &plainProcedure);
    EXPECT_EQ(host.view, nullptr);
}
