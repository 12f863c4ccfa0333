// The host's start page restyled through the simulated host: its browser
// found beside the "清空" hyperlink, its document waited for and the script
// run on a thread of its own; the picture panel over the host's 400 × 280
// window.
#include "web/start_page_restyler.h"

#include "host/carried_files.h"
#include "support/shell_test.h"

using namespace trvsim;

namespace {

std::vector<std::string> statementsOf(const std::string& script) {
    std::vector<std::string> statements;
    size_t start = 0;
    for (size_t at; (at = script.find("\r\n", start)) != std::string::npos; start = at + 2)
        statements.push_back(script.substr(start, at - start));
    statements.push_back(script.substr(start));
    return statements;
}

std::string fromBase64(const std::string& text) {
    static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    unsigned group = 0;
    int bits = 0;
    for (char c : text) {
        if (c == '=') break;
        group = group << 6 | unsigned(digits.find(c));
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes += char(group >> bits & 0xFF);
        }
    }
    return bytes;
}

const std::vector<std::string> allLinks = {"新建", "打开...", "最近", "清空"};

}  // namespace

TEST(RestylingScript, HoldsTheTwentySixStatementsWithTheLinkAndTheBadge) {
    const std::string& script = restylingScript();
    std::vector<std::string> statements = statementsOf(script);
    ASSERT_EQ(statements.size(), 26u);
    EXPECT_NE(script.substr(script.size() - 2), "\r\n");
    EXPECT_EQ(statements[0], "$('.left_margin').css('display','none');");
    EXPECT_EQ(statements[13], "$('font').css('font-family','\"Microsoft YaHei\", sans-serif');");
    EXPECT_EQ(statements[12], "$('.topgg').css('border','1px solid rgba(63, 63, 64,255)');");
    EXPECT_EQ(statements[25], "$('.icon_weixin').css('color','#f1f1f1');");
    for (const std::string& statement : statements) EXPECT_EQ(statement.find('\n'), std::string::npos);

    const std::string& link = statements[2];
    EXPECT_EQ(link.rfind("$('.guanzhulist').eq(2).append('<li class=\"icon_link\"><a target=\"_blank\" hidefocus=\"true\" "
                         "href=\"https://",
                         0),
              0u);
    EXPECT_NE(link.find("\">Tarvolin(支持库)</a></li>');"), std::string::npos);

    // The badge: the carried 24 × 24 RGBA PNG, whole.
    const std::string head = "$('.left_tree .linklist .num').css('background-image','url(data:image/png;base64,";
    const std::string& badge = statements[23];
    ASSERT_EQ(badge.rfind(head, 0), 0u);
    ASSERT_EQ(badge.substr(badge.size() - 4), ")');");
    std::string png = fromBase64(badge.substr(head.size(), badge.size() - head.size() - 4));
    EXPECT_EQ(png, std::string(reinterpret_cast<const char*>(carriedStartPageBadge.bytes), carriedStartPageBadge.size));
    ASSERT_GE(png.size(), 26u);
    EXPECT_EQ(png.substr(12, 12), std::string("IHDR\0\0\0\x18\0\0\0\x18", 12));
    EXPECT_EQ(png[25], 6);  // RGBA
}

using StartPageTest = ShellTest;

// Serves the UI thread until the plug-in's start-page threads have ended.
void settle(int lasting) { ASSERT_TRUE(waitForThreads(8000, lasting)); }

TEST_F(StartPageTest, OnlyTheClearHyperlinkStartsTheFinderAndTheDocumentIsRestyledOnceOnAThreadOfItsOwn) {
    int lasting = runningThreadCount();
    ide->openStartPage(0, true, {"新建", "打开...", "最近"});
    EXPECT_EQ(runningThreadCount(), lasting);
    pumpMessages(50);
    EXPECT_TRUE(ide->startPageScripts().empty());

    ide->openStartPage(0, true, allLinks);
    settle(lasting);
    auto scripts = ide->startPageScripts();
    ASSERT_EQ(scripts.size(), 1u);
    EXPECT_EQ(scripts[0].codeGbk, restylingScript());
    EXPECT_EQ(scripts[0].language, "JavaScript");
    EXPECT_NE(scripts[0].thread, ide->uiThread());
    pumpMessages(50);
    EXPECT_EQ(ide->startPageScripts().size(), 1u);
}

TEST_F(StartPageTest, ABrowserMadeLateIsFoundOnceItExists) {
    int lasting = runningThreadCount();
    ide->openStartPage(0, false, allLinks);
    pumpMessages(200);
    EXPECT_EQ(runningThreadCount(), lasting + 1);  // the finder goes on asking
    EXPECT_TRUE(ide->startPageScripts().empty());
    ASSERT_TRUE(ide->makeStartPageBrowser());
    settle(lasting);
    EXPECT_EQ(ide->startPageScripts().size(), 1u);
}

TEST_F(StartPageTest, TheFinderEndsWithItsHyperlinkOrWithTheHost) {
    int lasting = runningThreadCount();
    HWND page = ide->openStartPage(0, false, allLinks);
    pumpMessages(50);
    ASSERT_EQ(runningThreadCount(), lasting + 1);
    ide->closePage(page);
    settle(lasting);

    ide->openStartPage(0, false, allLinks);
    pumpMessages(50);
    ASSERT_EQ(runningThreadCount(), lasting + 1);
    ide->notify(6, 0, 0);
    EXPECT_TRUE(waitForThreads(2000, 0));
    EXPECT_TRUE(ide->startPageScripts().empty());
}

// A document waited for up to five seconds: restyled when complete in time,
// never when later, and the finder is not sent again either way.
class StartPageLoadTest : public StartPageTest, public ::testing::WithParamInterface<std::pair<int, bool>> {};

TEST_P(StartPageLoadTest, IsRestyledOnlyWhenCompleteWithinFiveSeconds) {
    auto [loadMs, restyled] = GetParam();
    int lasting = runningThreadCount();
    ide->openStartPage(loadMs, true, allLinks);
    settle(lasting);
    EXPECT_EQ(ide->startPageScripts().size(), restyled ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartPageLoadTest, ::testing::Values(std::pair{4000, true}, std::pair{6000, false}));

TEST_F(StartPageTest, AttachFindsTheBrowserAtOrBelowTheWindowGiven) {
    ide->openStartPage(0, true, allLinks);
    HWND browser = ide->startPageBrowser(), shellEmbedding = ide->startPageShellEmbedding();
    struct Case {
        const char* what;
        HWND given, found;
    };
    const Case cases[] = {
        {"the browser itself", browser, browser},
        {"two levels above it", shellEmbedding, browser},
        {"the page", GetParent(GetParent(shellEmbedding)), browser},
        {"a window without one below", ide->control({0xE81C}), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BrowserDocument document;
        EXPECT_EQ(document.attach(c.given), c.found != nullptr);
        EXPECT_EQ(document.browserWindow(), c.found);
        EXPECT_EQ(document.attached(), c.found != nullptr);
    }
    // A Shell Embedding whose browser is not made yet gives nothing.
    ide->openStartPage(0, false, {});
    BrowserDocument early;
    EXPECT_FALSE(early.attach(ide->startPageShellEmbedding()));
    EXPECT_EQ(early.browserWindow(), nullptr);
}

TEST_F(StartPageTest, ScriptsRunAsVbScriptOnlyWhenSoNamed) {
    ide->openStartPage(0, true, {});
    const std::pair<const char*, const char*> cases[] = {
        {"VBScript", "VBScript"}, {"", "JavaScript"}, {"vbscript", "JavaScript"}, {"JScript", "JavaScript"}};
    BrowserDocument document;
    ASSERT_TRUE(document.attach(ide->startPageShellEmbedding()));
    for (auto [language, ran] : cases) document.runScript("alert('起始页');", language);
    auto scripts = ide->startPageScripts();
    ASSERT_EQ(scripts.size(), std::size(cases));
    for (size_t i = 0; i < scripts.size(); ++i) {
        SCOPED_TRACE(cases[i].first);
        EXPECT_EQ(scripts[i].language, cases[i].second);
        EXPECT_EQ(scripts[i].codeGbk, "alert('起始页');");
    }
}

TEST_F(StartPageTest, WaitingGivesUpAtItsTimeoutAndSeesTheDocumentComplete) {
    ide->openStartPage(300, true, {});
    BrowserDocument document;
    ASSERT_TRUE(document.attach(ide->startPageShellEmbedding()));
    DWORD start = GetTickCount();
    EXPECT_FALSE(document.waitUntilComplete(100, true));
    EXPECT_GE(GetTickCount() - start, 100u);
    EXPECT_TRUE(document.waitUntilComplete(100000, true));
    EXPECT_LT(GetTickCount() - start, 2000u);
}

// The host's 400 × 280 windows become 680 × 420, centred on the screen, and
// show the plug-in's picture in a toolkit window of their own.
TEST_F(StartPageTest, PicturePanelCoversTheHostsWindowCentredOnTheScreen) {
    struct Case {
        int screenWidth, screenHeight;
        POINT at;
    };
    const Case cases[] = {{1920, 1080, {620, 330}}, {1365, 768, {342, 174}}, {680, 420, {0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenWidth);
        setScreenSize(c.screenWidth, c.screenHeight);
        HWND window = ide->createWindow("#32770", 400, 280, 0, nullptr);
        setScreenSize(1920, 1080);
        RECT r;
        GetWindowRect(window, &r);
        EXPECT_EQ(r.left, c.at.x);
        EXPECT_EQ(r.top, c.at.y);
        EXPECT_EQ(r.right - r.left, 680);
        EXPECT_EQ(r.bottom - r.top, 420);

        HWND panel = GetWindow(window, GW_CHILD);
        xc::WindowObject* toolkitWindow = xc::windowOfNative(panel);
        ASSERT_TRUE(toolkitWindow);
        char text[16] = "";
        GetClassNameA(panel, text, sizeof text);
        EXPECT_STREQ(text, "www");
        GetWindowTextA(panel, text, sizeof text);
        EXPECT_STREQ(text, "aaaa");
        EXPECT_TRUE(IsWindowVisible(panel));
        ASSERT_EQ(toolkitWindow->children.size(), 1u);
        auto* picture = xc::elementAs<xc::ShapePicture>(toolkitWindow->children[0], XC_SHAPE_PICTURE);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->rect.right - picture->rect.left, 680);
        EXPECT_EQ(picture->rect.bottom - picture->rect.top, 420);
        auto* image = dynamic_cast<xc::Image*>(xc::objectOf(picture->image));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->data, std::string(reinterpret_cast<const char*>(carriedPicturePanel.bytes), carriedPicturePanel.size));
        EXPECT_EQ(image->width, 680);
        EXPECT_EQ(image->height, 420);
    }
    // Other sizes and the hyperlinks are left as they are.
    HWND other = ide->createWindow("#32770", 400, 281, 0, nullptr);
    EXPECT_EQ(GetWindow(other, GW_CHILD), nullptr);
}
