// The toolkit stand-in's trees, made from a layout file as the plug-in makes
// them: items need the adapter and the template's columns, go last under
// their parent, take their values by column index or template name, and take
// their children with them when deleted.
#include <xcgui.h>

#include "sim_control.h"
#include "support/run_folder.h"
#include "toolkit/toolkit_state.h"

#include <string>
#include <vector>

using namespace trvsim;

class ToolkitTrees : public IdeTest {
protected:
    void SetUp() override {
        IdeTest::SetUp();
        XInitXCGUI(u"");
        writeHostFile(folder + "/view.xml", "<layout><tree name=\"tree\"/></layout>");
        writeHostFile(folder + "/item.xml",
                      "<element flow=\"horizontal\"><button/><element name=\"icon\"/><text name=\"label\"/>"
                      "<layout><text name=\"handle\"/></layout></element>");
        ASSERT_NE(XC_LoadLayout(u"view.xml", nullptr), nullptr);
        tree = xc::elementNamed(u"tree");
    }

    xc::Tree& state() { return *xc::elementAs<xc::Tree>(tree, XC_TREE); }

    // A tree with its template and adapter: top items 1 and 2, item 3 under 1 and item 4 under 3.
    void fill() {
        ASSERT_TRUE(XTree_SetItemTemplateXML(tree, u"item.xml"));
        XTree_CreateAdapter(tree);
        for (int parent : {0, 0, 1, 3}) XTree_InsertItemImage(tree, nullptr, parent, XC_ID_LAST);
    }

    HELE tree{};
};

TEST_F(ToolkitTrees, ItemsNeedTheAdapterAndTheTemplatesColumns) {
    EXPECT_EQ(XObj_GetType(tree), XC_TREE);
    XTree_CreateAdapter(tree);
    EXPECT_EQ(XTree_InsertItemImage(tree, nullptr, 0, XC_ID_LAST), XC_ID_ERROR);  // no template: no column for the image
    EXPECT_FALSE(XTree_SetItemTemplateXML(tree, u"missing.xml"));

    fill();
    EXPECT_EQ(state().columns, (std::vector<std::u16string>{u"icon", u"label", u"handle"}));
    EXPECT_EQ(state().top, (std::vector<int>{1, 2}));
    EXPECT_EQ(state().items.at(1).children, std::vector<int>{3});
    EXPECT_EQ(XTree_InsertItemImage(tree, nullptr, 9, XC_ID_LAST), XC_ID_ERROR);  // no such parent

    XTree_CreateAdapter(tree);  // a new adapter starts empty
    EXPECT_TRUE(state().items.empty());
    EXPECT_EQ(XTree_InsertItemImage(tree, nullptr, 0, XC_ID_LAST), 5);  // identifiers are not reused
}

TEST_F(ToolkitTrees, ValuesGoByColumnIndexOrTemplateName) {
    fill();
    HIMAGE image = XImage_LoadFile(u"item.xml", FALSE);
    int item = XTree_InsertItemImage(tree, image, 2, XC_ID_LAST);
    EXPECT_EQ(state().items.at(item).values[0].image, image);
    EXPECT_TRUE(XTree_SetItemText(tree, item, 1, u"常量表"));
    EXPECT_TRUE(XTree_SetItemText(tree, item, 2, u"-42"));
    EXPECT_FALSE(XTree_SetItemText(tree, item, 3, u"beyond the columns"));
    EXPECT_FALSE(XTree_SetItemText(tree, 99, 1, u"no such item"));

    EXPECT_EQ(std::u16string(XTree_GetItemText(tree, item, 1)), u"常量表");
    EXPECT_EQ(std::u16string(XTree_GetItemTextEx(tree, item, u"handle")), u"-42");
    EXPECT_EQ(std::u16string(XTree_GetItemText(tree, 3, 2)), u"");  // set by nobody: empty
    EXPECT_EQ(XTree_GetItemTextEx(tree, item, u"name3"), nullptr);  // not a column of this template
    EXPECT_EQ(XTree_GetItemText(tree, 99, 1), nullptr);
}

TEST_F(ToolkitTrees, DeletingAnItemTakesItsChildrenAndTheSelection) {
    fill();
    ASSERT_TRUE(xc::userSelectTreeItem(tree, 4));
    EXPECT_EQ(XTree_GetSelectItem(tree), 4);
    EXPECT_EQ(XTree_GetFirstChildItem(tree, 1), 3);
    EXPECT_EQ(XTree_GetFirstChildItem(tree, 4), XC_ID_ERROR);
    EXPECT_EQ(XTree_GetNextSiblingItem(tree, 1), 2);
    EXPECT_EQ(XTree_GetNextSiblingItem(tree, 2), XC_ID_ERROR);

    EXPECT_TRUE(XTree_DeleteItem(tree, 3));
    EXPECT_EQ(XTree_GetFirstChildItem(tree, 1), XC_ID_ERROR);
    EXPECT_EQ(state().items.count(4), 0u);
    EXPECT_EQ(XTree_GetSelectItem(tree), XC_ID_ERROR);
    EXPECT_FALSE(XTree_DeleteItem(tree, 4));

    XTree_DeleteItemAll(tree);
    EXPECT_TRUE(state().items.empty());
    EXPECT_TRUE(state().top.empty());
    EXPECT_FALSE(xc::userSelectTreeItem(tree, 1));
}

std::vector<std::pair<int, BOOL>> raisedExpansions;

int CALLBACK recordExpansion(int item, BOOL expanded, BOOL*) {
    raisedExpansions.emplace_back(item, expanded);
    return 0;
}

TEST_F(ToolkitTrees, TheUsersToggleRaisesTheExpandEventWithTheNewState) {
    fill();
    EXPECT_TRUE(XTree_ExpandItem(tree, 1, TRUE));
    EXPECT_TRUE(state().items.at(1).expanded);
    EXPECT_FALSE(XTree_ExpandItem(tree, 9, TRUE));

    raisedExpansions.clear();
    XEle_RegEventC(tree, XE_TREE_EXPAND, reinterpret_cast<void*>(recordExpansion));
    EXPECT_TRUE(xc::userToggleTreeItem(tree, 1));
    EXPECT_TRUE(xc::userToggleTreeItem(tree, 3));
    EXPECT_FALSE(xc::userToggleTreeItem(tree, 9));
    EXPECT_EQ(raisedExpansions, (std::vector<std::pair<int, BOOL>>{{1, FALSE}, {3, TRUE}}));
    EXPECT_FALSE(state().items.at(1).expanded);
}

// A user's click on an item not selected yet raises event 126; the
// program's own selection raises none.
TEST_F(ToolkitTrees, TheUsersSelectionRaisesTheSelectEventOncePerChange) {
    fill();
    static std::vector<int> selected;
    selected.clear();
    XEle_RegEventC1(tree, XE_TREE_SELECT, reinterpret_cast<void*>(+[](HELE, int item, BOOL*) {
                        selected.push_back(item);
                        return 0;
                    }));
    EXPECT_TRUE(xc::userSelectTreeItem(tree, 3));
    EXPECT_TRUE(xc::userSelectTreeItem(tree, 3));
    EXPECT_TRUE(XTree_SetSelectItem(tree, 4));
    EXPECT_FALSE(XTree_SetSelectItem(tree, 9));
    EXPECT_TRUE(xc::userSelectTreeItem(tree, 1));
    EXPECT_EQ(selected, (std::vector<int>{3, 1}));
    EXPECT_EQ(XTree_GetParentItem(tree, 4), 3);
    EXPECT_EQ(XTree_GetParentItem(tree, 1), XC_ID_ROOT);
    EXPECT_EQ(XTree_GetParentItem(tree, 9), XC_ID_ERROR);
}

TEST_F(ToolkitTrees, TheRootsFirstChildIsTheFirstTopItem) {
    ASSERT_TRUE(XTree_SetItemTemplateXML(tree, u"item.xml"));
    XTree_CreateAdapter(tree);
    EXPECT_EQ(XTree_GetFirstChildItem(tree, XC_ID_ROOT), XC_ID_ERROR);
    fill();
    EXPECT_EQ(XTree_GetFirstChildItem(tree, XC_ID_ROOT), 1);
    EXPECT_EQ(XTree_GetNextSiblingItem(tree, 1), 2);
}

std::vector<int> itemsMadeUp;

int CALLBACK recordObjectsMade(int item, BOOL*) {
    itemsMadeUp.push_back(item);
    return 0;
}

// A refresh makes the template objects of the rows in sight that lack them,
// typed by their tag; they go with their item.
TEST_F(ToolkitTrees, ARefreshMakesTheTemplateObjectsOfTheRowsInSight) {
    writeHostFile(folder + "/objects.xml",
                  "<template><item><button id=\"0\"/><image id=\"1\" name=\"icon\"/><text id=\"2\" name=\"label\"/>"
                  "</item></template>");
    ASSERT_TRUE(XTree_SetItemTemplateXML(tree, u"objects.xml"));
    XTree_CreateAdapter(tree);
    XEle_SetHeight(tree, 40);  // two rows of 20
    itemsMadeUp.clear();
    XEle_RegEventC(tree, XE_TREE_TEMPLATE_MADE, reinterpret_cast<void*>(recordObjectsMade));
    int first = XTree_InsertItemImage(tree, nullptr, 0, XC_ID_LAST);
    int inside = XTree_InsertItemImage(tree, nullptr, first, XC_ID_LAST);
    int second = XTree_InsertItemImage(tree, nullptr, 0, XC_ID_LAST);
    int third = XTree_InsertItemImage(tree, nullptr, 0, XC_ID_LAST);
    EXPECT_EQ(XTree_GetTemplateObject(tree, first, 0), nullptr);

    XTree_RefreshData(tree);
    EXPECT_EQ(itemsMadeUp, (std::vector<int>{first, second}));  // `inside` is folded away, `third` out of sight
    HXCGUI button = XTree_GetTemplateObject(tree, first, 0);
    EXPECT_TRUE(XC_IsHXCGUI(button, XC_BUTTON));
    EXPECT_TRUE(XC_IsHXCGUI(XTree_GetTemplateObject(tree, first, 2), XC_SHAPE_TEXT));
    EXPECT_EQ(XTree_GetTemplateObject(tree, first, 3), nullptr);
    EXPECT_EQ(XTree_GetTemplateObject(tree, third, 0), nullptr);

    XTree_ExpandItem(tree, first, TRUE);
    XTree_RefreshData(tree);
    EXPECT_EQ(itemsMadeUp, (std::vector<int>{first, second, inside}));

    EXPECT_TRUE(XTree_DeleteItem(tree, first));
    EXPECT_FALSE(XC_IsHXCGUI(button, XC_BUTTON));
}

std::vector<POINT> rightClicks;

int CALLBACK recordRightClick(UINT, POINT* point, BOOL*) {
    rightClicks.push_back(*point);
    return 0;
}

// A right click reaches only a shown item; it selects the item and leaves the
// pointer on its row.
TEST_F(ToolkitTrees, ARightClickSelectsAShownItemAndLeavesThePointerOnIt) {
    fill();
    rightClicks.clear();
    XEle_RegEventC(tree, XE_RBUTTONUP, reinterpret_cast<void*>(recordRightClick));
    EXPECT_FALSE(xc::userRightClickTreeItem(tree, 4));  // inside collapsed items
    EXPECT_TRUE(rightClicks.empty());

    EXPECT_TRUE(XTree_VisibleItem(tree, 4));
    EXPECT_EQ(state().shownItems(), (std::vector<int>{1, 3, 4, 2}));
    ASSERT_TRUE(xc::userRightClickTreeItem(tree, 4));
    EXPECT_EQ(XTree_GetSelectItem(tree), 4);
    EXPECT_EQ(rightClicks.size(), 1u);
    auto pointerAfterRightClick = [&](int item) {
        POINT pointer{};
        EXPECT_TRUE(xc::userRightClickTreeItem(tree, item));
        GetCursorPos(&pointer);
        return pointer;
    };
    POINT onFirst = pointerAfterRightClick(1), onLast = pointerAfterRightClick(2);
    EXPECT_EQ(onLast.y - onFirst.y, 3 * 20);  // the first and the fourth row shown, rows 20 high
    EXPECT_EQ(onLast.x, onFirst.x);
}
