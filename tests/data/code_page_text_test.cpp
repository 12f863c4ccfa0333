#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "data/code_page_text.h"

namespace {

// What the platform makes of the whole text in one call.
WideText platformWide(UINT codePage, const std::string& text) {
    if (text.empty()) return {};
    WideText wide(text.size(), WCHAR(0));
    wide.resize(size_t(MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), wide.data(), int(wide.size()))));
    return wide;
}

std::string platformNarrow(UINT codePage, const WideText& text) {
    if (text.empty()) return {};
    std::string narrow(3 * text.size(), '\0');
    narrow.resize(size_t(WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), narrow.data(),
                                             int(narrow.size()), nullptr, nullptr)));
    return narrow;
}

struct NarrowCase {
    UINT codePage;
    std::string text;
};

}  // namespace

// The runs of a text converted apart from its ASCII give what the whole text
// converted at once gives, bad bytes too.
class NarrowToWide : public ::testing::TestWithParam<NarrowCase> {};

TEST_P(NarrowToWide, AsTheWholeTextAtOnce) {
    const NarrowCase& c = GetParam();
    EXPECT_EQ(wideFromCodePage(c.codePage, c.text), platformWide(c.codePage, c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NarrowToWide,
    ::testing::Values(NarrowCase{936, ""}, NarrowCase{936, "plain ASCII, longer than eight bytes"},
                      NarrowCase{936, "{\"名称\":\"按钮123\",\"值\":[1,2]}"},
                      NarrowCase{936, "名称"},  // a run up to the end of the text
                      NarrowCase{936, "丄A丄"},  // trail bytes that look like ASCII letters
                      NarrowCase{936, std::string("a\x81", 2)},  // a lead byte at the end
                      NarrowCase{936, std::string("\x81 b\x81?c\x81\x01", 8)},  // lead bytes before no trail byte
                      NarrowCase{936, std::string("\x80\xFF x \xFF\x81\x81", 8)},
                      NarrowCase{936, std::string("a\0按\0", 5)},  // NUL inside
                      NarrowCase{CP_UTF8, "\xE6\x8C\x89\xE9\x92\xAE, 1"},
                      NarrowCase{CP_UTF8, "cut \xE6\x8C"},  // a sequence cut at the end
                      NarrowCase{CP_UTF8, "bad \xFF\xC3 and \xE6\x8C, \xF0\x9F\x98\x80!"}));

TEST(WideToNarrow, ManyTextsConvertAsEachOnItsOwn) {
    const std::vector<WideText> texts = {
        {},
        wideFromCodePage(936, "ASCII only"),
        wideFromCodePage(936, "按钮"),
        wideFromCodePage(936, "组件12"),
        WideText{u'a', 0x0E01, u'b'},         // no such character in GBK
        WideText{0xD83D, u'x', 0xDE00},       // surrogates that are no pair
        WideText{0xD83D, 0xDE00, u'\x01'},    // a pair, and the unit 1 itself
        WideText{0x6309, u'\x01', 0x94AE, 0xD800},
    };
    for (UINT codePage : {936u, UINT(CP_UTF8)}) {
        std::vector<WideTextView> views(texts.begin(), texts.end());
        std::vector<std::string> converted = codePageFromWide(codePage, views);
        ASSERT_EQ(converted.size(), texts.size());
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(converted[i], platformNarrow(codePage, texts[i])) << codePage << " / " << i;
            EXPECT_EQ(codePageFromWide(codePage, texts[i]), converted[i]) << codePage << " / " << i;
        }
    }
}
