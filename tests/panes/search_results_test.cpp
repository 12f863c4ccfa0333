// The two search result panes, fed by the simulated host's search lists.
#include "support/shell_test.h"

using namespace trvsim;

namespace {

class SearchResultsTest : public ShellTest {
protected:
    static xc::ListBox* results(int list) {
        return dynamic_cast<xc::ListBox*>(named(list == 1 ? u"searchResult1ListBox" : u"searchResult2ListBox"));
    }
    static std::vector<std::string> lines(int list) {
        std::vector<std::string> texts;
        for (auto& item : results(list)->items) texts.push_back(utf16ToGbk(item.text(0)));
        return texts;
    }
};

}  // namespace

TEST_F(SearchResultsTest, BothListsAreBuiltInTheirPanes) {
    for (int list : {1, 2}) {
        SCOPED_TRACE(list);
        xc::ListBox* box = results(list);
        ASSERT_NE(box, nullptr);
        const char16_t* caption = list == 1 ? u"搜寻结果1" : u"搜寻结果2";
        EXPECT_EQ(static_cast<xc::Pane*>(xc::elementOf(pane(caption)))->view, box->parent);
        EXPECT_EQ(box->itemTemplate, u"lib\\Tarvolin\\Dark\\searchResultListBoxItem.xml");
        EXPECT_EQ(box->itemHeight, 20);
        EXPECT_EQ(box->selectedItemHeight, 20);
        EXPECT_FALSE(box->multiSelect);
        EXPECT_TRUE(box->adapter);
        EXPECT_TRUE(box->items.empty());
    }
}

// Lines are refreshed one by one; the summary line refreshes the whole list once.
TEST_F(SearchResultsTest, HitsAreAddedItemByItemAndTheSummaryRefreshesTheList) {
    const char* hits[] = {"程序集1 -> 子程序1 (12): 信息框 (“你好”)", "程序集1 -> 子程序2 (3): 信息框 (a)",
                          "窗口程序集_启动窗口 -> _按钮1_被单击 (1): 信息框 (b)"};
    for (const char* hit : hits) ide->addSearchLine(1, hit);
    EXPECT_EQ(results(1)->itemRefreshes, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(results(1)->dataRefreshes, 0);
    int redraws = results(1)->redraws;
    ide->addSearchLine(1, "--- 共找到 3 处 ---");
    EXPECT_EQ(lines(1), (std::vector<std::string>{hits[0], hits[1], hits[2], "--- 共找到 3 处 ---"}));
    EXPECT_EQ(results(1)->itemRefreshes, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(results(1)->dataRefreshes, 1);
    EXPECT_GT(results(1)->redraws, redraws);
    EXPECT_TRUE(results(2)->items.empty());  // the other list is untouched
    EXPECT_EQ(results(2)->dataRefreshes, 0);

    ide->addSearchLine(1, "搜寻“--- 共找到 ”的结果");  // the summary text in the middle of a line
    EXPECT_EQ(results(1)->dataRefreshes, 2);
    EXPECT_EQ(SendMessageA(ide->control({0xE81E, 130, 0, 1000, 1182}), LB_GETCOUNT, 0, 0), 5);  // the host's own
}

TEST_F(SearchResultsTest, EachHostListFillsAndEmptiesItsOwnPane) {
    ide->addSearchLine(1, "甲");
    ide->addSearchLine(2, "乙");
    ide->addSearchLine(2, "--- 共找到 1 处 ---");
    EXPECT_EQ(lines(1), (std::vector<std::string>{"甲"}));
    EXPECT_EQ(lines(2), (std::vector<std::string>{"乙", "--- 共找到 1 处 ---"}));

    int refreshes = results(2)->dataRefreshes, redraws = results(2)->redraws;
    ide->clearSearchList(2);
    EXPECT_TRUE(results(2)->items.empty());
    EXPECT_EQ(results(2)->dataRefreshes, refreshes + 1);
    EXPECT_GT(results(2)->redraws, redraws);
    EXPECT_EQ(lines(1), (std::vector<std::string>{"甲"}));
    ide->addSearchLine(2, "丙");
    EXPECT_EQ(lines(2), (std::vector<std::string>{"丙"}));
}
