// The toolkit stand-in's lists, list boxes, scroll views and edits, made from
// layout files as the plug-in makes them: items need their adapters, rows
// and the selection move on deletion, cells are addressed by row and column,
// templates must load, and scroll-view calls on other elements are ignored.
#include <xcgui.h>

#include "sim_control.h"
#include "support/run_folder.h"
#include "toolkit/toolkit_state.h"

#include <map>
#include <string>
#include <vector>

using namespace trvsim;

using Rows = std::vector<std::vector<std::u16string>>;

class ToolkitViews : public IdeTest {
protected:
    void SetUp() override {
        IdeTest::SetUp();
        XInitXCGUI(u"");
    }

    // Loads a layout file of one element (with its children) and gives the element.
    HELE load(const std::string& xml) {
        writeHostFile(folder + "/view.xml", xml);
        HELE made = XC_LoadLayout(u"view.xml", nullptr);
        EXPECT_NE(made, nullptr) << xml;
        return made;
    }

    static xc::List& listState(HELE list) { return *xc::elementAs<xc::List>(list, XC_LIST); }
    static xc::ListBox& boxState(HELE box) { return *xc::elementAs<xc::ListBox>(box, XC_LISTBOX); }
    static std::vector<std::u16string> boxTexts(HELE box) {
        std::vector<std::u16string> texts;
        for (auto& item : boxState(box).items) texts.push_back(item.text(0));
        return texts;
    }

    // A list with both adapters, `columns` columns and a row for each text.
    HELE loadList(int columns, const std::vector<std::u16string>& rows) {
        HELE list = load("<list/>");
        XList_CreateAdapterHeader(list);
        XList_CreateAdapter(list);
        for (int i = 0; i < columns; ++i) XList_AddColumnText(list, 100, u"name", u"text");
        for (auto& text : rows) XList_AddItemText(list, text.c_str());
        return list;
    }
};

TEST_F(ToolkitViews, ListsAndListBoxesComeFromLayoutTags) {
    HELE root = load("<layout><list name=\"watch\"/><listbox name=\"results\"/></layout>");
    EXPECT_EQ(XObj_GetType(xc::elementNamed(u"watch")), XC_LIST);
    EXPECT_EQ(XObj_GetType(xc::elementNamed(u"results")), XC_LISTBOX);
    EXPECT_EQ(XEle_GetChildCount(root), 2);
}

TEST_F(ToolkitViews, ListBoxItemsNeedTheAdapter) {
    HELE box = load("<listbox/>");
    EXPECT_EQ(XListBox_AddItemText(box, u"lost"), -1);
    EXPECT_TRUE(boxState(box).items.empty());

    EXPECT_EQ(XListBox_CreateAdapter(box), box);
    EXPECT_EQ(XListBox_AddItemText(box, u"first"), 0);
    EXPECT_EQ(XListBox_AddItemText(box, u"second"), 1);
    EXPECT_EQ(boxTexts(box), (std::vector<std::u16string>{u"first", u"second"}));
    for (int item : {1, 2, -1, 0}) XListBox_RefreshItem(box, item);
    EXPECT_EQ(boxState(box).itemRefreshes, (std::vector<int>{1, 0}));  // items that do not exist are ignored
    XListBox_RefreshData(box);
    XListBox_RefreshData(box);
    EXPECT_EQ(boxState(box).dataRefreshes, 2);

    boxState(box).selected = 1;
    XListBox_DeleteItemAll(box);
    EXPECT_TRUE(boxState(box).items.empty());
    EXPECT_EQ(boxState(box).selected, -1);
    EXPECT_EQ(XListBox_AddItemText(box, u"again"), 0);  // the adapter stays

    XListBox_CreateAdapter(box);  // a new adapter starts empty
    EXPECT_TRUE(boxState(box).items.empty());
}

TEST_F(ToolkitViews, ListColumnsNeedTheHeaderAdapterAndRowsTheDataAdapter) {
    HELE list = load("<list/>");
    EXPECT_EQ(XList_AddColumnText(list, 200, u"name", u"名称"), -1);
    XList_CreateAdapterHeader(list);
    EXPECT_EQ(XList_AddColumnText(list, 200, u"name", u"名称"), 0);
    EXPECT_EQ(XList_AddItemText(list, u"no data adapter"), -1);
    EXPECT_EQ(XList_AddColumnText(list, 120, u"type", u"类型"), 1);
    XList_CreateAdapter(list);
    EXPECT_EQ(XList_AddItemText(list, u"a"), 0);
    EXPECT_EQ(XList_AddItemText(list, u"b"), 1);
    EXPECT_EQ(XList_AddColumnText(list, 400, u"value", u"值"), 2);  // the rows get an empty cell for it

    xc::List& l = listState(list);
    ASSERT_EQ(l.columns.size(), 3u);
    EXPECT_EQ(l.columns[1].width, 120);
    EXPECT_EQ(l.columns[1].name, u"type");
    EXPECT_EQ(l.columns[1].text, u"类型");
    EXPECT_EQ(l.rows, (Rows{{u"a", u"", u""}, {u"b", u"", u""}}));

    HELE bare = loadList(0, {u"no cell for it"});
    EXPECT_TRUE(listState(bare).rows.empty());
    EXPECT_EQ(XList_AddItemText(load("<listbox/>"), u"not a list"), -1);
}

TEST_F(ToolkitViews, ListCellsAreAddressedByRowAndColumn) {
    struct Case {
        int row, column;
        BOOL result;
    } cases[] = {{0, 0, TRUE}, {1, 2, TRUE}, {0, 3, FALSE}, {2, 0, FALSE}, {-1, 0, FALSE}, {0, -1, FALSE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << ", column " << c.column);
        HELE list = loadList(3, {u"a", u"b"});
        EXPECT_EQ(XList_SetItemText(list, c.row, c.column, u"x"), c.result);
        Rows expected = {{u"a", u"", u""}, {u"b", u"", u""}};
        if (c.result) expected[size_t(c.row)][size_t(c.column)] = std::u16string(u"x");
        EXPECT_EQ(listState(list).rows, expected);
    }
}

TEST_F(ToolkitViews, DeletingARowMovesLaterRowsAndTheSelectionUp) {
    struct Case {
        int selected, deleted;
        BOOL result;
        int selectedAfter;
        std::vector<std::u16string> rowsAfter;
    } cases[] = {
        {2, 0, TRUE, 1, {u"b", u"c", u"d"}},       // the selected row moves up
        {1, 1, TRUE, -1, {u"a", u"c", u"d"}},      // the selected row goes
        {1, 3, TRUE, 1, {u"a", u"b", u"c"}},       // a later row goes
        {-1, 1, TRUE, -1, {u"a", u"c", u"d"}},     // nothing selected
        {2, 4, FALSE, 2, {u"a", u"b", u"c", u"d"}},
        {2, -1, FALSE, 2, {u"a", u"b", u"c", u"d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "selected " << c.selected << ", deleted " << c.deleted);
        HELE list = loadList(2, {u"a", u"b", u"c", u"d"});
        XList_SetItemText(list, 3, 1, u"last");
        if (c.selected >= 0) {
            ASSERT_TRUE(XList_SetSelectItem(list, c.selected));
        }
        EXPECT_EQ(XList_DeleteItem(list, c.deleted), c.result);
        EXPECT_EQ(XList_GetSelectItem(list), c.selectedAfter);
        Rows rows;  // cells move with their row
        for (auto& text : c.rowsAfter) rows.push_back({text, text == u"d" ? u"last" : u""});
        EXPECT_EQ(listState(list).rows, rows);
    }
}

TEST_F(ToolkitViews, ListSelectionOnlyOnExistingRows) {
    HELE list = loadList(1, {u"a", u"b"});
    EXPECT_EQ(XList_GetSelectItem(list), -1);
    EXPECT_FALSE(XList_SetSelectItem(list, 2));
    EXPECT_FALSE(xc::userSelectListRow(list, -1));
    EXPECT_EQ(XList_GetSelectItem(list), -1);
    EXPECT_TRUE(xc::userSelectListRow(list, 1));
    EXPECT_EQ(XList_GetSelectItem(list), 1);
    EXPECT_FALSE(XList_SetSelectItem(list, 5));
    EXPECT_EQ(XList_GetSelectItem(list), 1);  // a refused selection keeps the old one

    for (int item : {1, 2, -1}) XList_RefreshItem(list, item);
    EXPECT_EQ(listState(list).itemRefreshes, std::vector<int>{1});

    XList_DeleteItemAll(list);
    EXPECT_TRUE(listState(list).rows.empty());
    EXPECT_EQ(XList_GetSelectItem(list), -1);
    EXPECT_FALSE(xc::userSelectListRow(list, 0));
    EXPECT_EQ(XList_AddItemText(list, u"again"), 0);  // the adapters stay
}

TEST_F(ToolkitViews, ItemTemplatesLoadOnlyFromWellFormedXml) {
    writeHostFile(folder + "/good.xml", "<template><text id=\"1\"/></template>");
    writeHostFile(folder + "/broken.xml", "<template><text id=\"1\"></template>");
    writeHostFile(folder + "/plain.txt", "not xml at all");
    struct Case {
        const char* file;
        BOOL loads;
    } cases[] = {{"good.xml", TRUE}, {"broken.xml", FALSE}, {"plain.txt", FALSE}, {"missing.xml", FALSE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::u16string file = gbkToUtf16(c.file);
        HELE box = load("<listbox/>"), list = load("<list/>");
        EXPECT_EQ(XListBox_SetItemTemplateXML(box, file.c_str()), c.loads);
        EXPECT_EQ(XList_SetItemTemplateXML(list, file.c_str()), c.loads);
        std::u16string recorded = c.loads ? file : u"";
        EXPECT_EQ(boxState(box).itemTemplate, recorded);
        EXPECT_EQ(listState(list).itemTemplate, recorded);
    }
    EXPECT_FALSE(XListBox_SetItemTemplateXML(load("<list/>"), u"good.xml"));
}

TEST_F(ToolkitViews, ScrollViewCallsActOnlyOnScrollViews) {
    struct Case {
        const char* tag;
        bool scrollView;
    } cases[] = {{"list", true},    {"listbox", true}, {"edit", true},
                 {"element", false}, {"button", false}, {"layout", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        HELE view = load(std::string("<") + c.tag + "/>");
        XSView_ShowSBarH(view, FALSE);
        XSView_ShowSBarV(view, FALSE);
        XSView_EnableAutoShowScrollBar(view, TRUE);
        XSView_SetScrollBarSize(view, 17);
        const auto& bars = xc::elementOf(view)->scrollView;
        EXPECT_EQ(bars.showH, !c.scrollView);
        EXPECT_EQ(bars.showV, !c.scrollView);
        EXPECT_EQ(bars.autoShow, c.scrollView);
        EXPECT_EQ(bars.barSize, c.scrollView ? 17 : 0);
    }
}

TEST_F(ToolkitViews, EditSelectionFollowsTheText) {
    HELE edit = load("<edit/>");
    auto& e = *xc::elementAs<xc::Edit>(edit, XC_EDIT);
    using Range = std::pair<size_t, size_t>;
    auto selection = [&] { return Range(e.selectionStart, e.selectionEnd); };
    XEdit_EnableReadOnly(edit, TRUE);
    XEdit_SetText(edit, u"abc");  // read-only stops the user, not the program
    EXPECT_TRUE(XEdit_SelectAll(edit));
    EXPECT_EQ(selection(), Range(0, 3));
    XEdit_AddText(edit, u"de");
    EXPECT_EQ(e.text, u"abcde");
    EXPECT_EQ(selection(), Range(0, 3));
    EXPECT_EQ(e.caret, 5u);
    EXPECT_TRUE(XEdit_SelectAll(edit));
    EXPECT_EQ(selection(), Range(0, 5));
    XEdit_SetText(edit, u"x");
    EXPECT_EQ(selection(), Range(0, 0));
    EXPECT_EQ(e.caret, 0u);
    EXPECT_FALSE(XEdit_SelectAll(load("<list/>")));
}

TEST_F(ToolkitViews, PaddingReadsBackAndDragBordersBindOnlyLiveElements) {
    load("<layout><element name=\"left\"/><element name=\"right\"/></layout>");
    HELE left = xc::elementNamed(u"left"), right = xc::elementNamed(u"right");
    XEle_SetPadding(left, 1, 2, 3, 4);
    XCPaddingSize padding{};
    XEle_GetPadding(left, &padding);
    EXPECT_EQ(std::vector<int>({padding.leftSize, padding.topSize, padding.rightSize, padding.bottomSize}),
              std::vector<int>({1, 2, 3, 4}));

    XEle_SetDragBorder(left, XC_DRAG_BORDER_RIGHT);
    XEle_SetDragBorderBindEle(left, XC_DRAG_BORDER_RIGHT, right, 5);
    XEle_SetDragBorderBindEle(left, XC_DRAG_BORDER_BOTTOM, XFont_Create2(u"font", 9, 0), 9);  // not an element
    auto& e = *xc::elementOf(left);
    EXPECT_EQ(e.dragBorders, XC_DRAG_BORDER_RIGHT);
    EXPECT_EQ(e.dragBoundBorder, XC_DRAG_BORDER_RIGHT);
    EXPECT_EQ(e.dragBound, right);
    EXPECT_EQ(e.dragBoundSpace, 5);
}

// What the item events of the test below saw: the item, and the text of its
// template object asked for.
std::vector<std::pair<int, std::u16string>> itemsMade;
int CALLBACK onListBoxItemMade(HELE box, XCListBoxItem* item, BOOL*) {
    auto* text = xc::elementOf(XListBox_GetTemplateObject(box, item->index, 7));
    itemsMade.push_back({item->index, text ? text->text : u"-"});
    return 0;
}
int CALLBACK onListRowMade(HELE list, XCListItem* item, BOOL*) {
    auto* wrongId = XList_GetTemplateObject(list, item->index, 1, 1);
    auto* text = xc::elementOf(XList_GetTemplateObject(list, item->index, 1, 2));
    itemsMade.push_back({item->index, wrongId ? u"wrong id" : text ? text->text : u"-"});
    return 0;
}
int CALLBACK onListRowDrawn(HELE, HDRAW draw, XCListItem* item, BOOL*) {
    XDraw_SetBrushColor(draw, item->state == XC_LIST_ITEM_STATE_SELECT ? RGB(1, 1, 1) : RGB(2, 2, 2), 255);
    XDraw_FillRect(draw, &item->rect);
    return 0;
}

TEST_F(ToolkitViews, DrawnItemsGetTheirTemplateObjectsOnceUntilTheyChange) {
    itemsMade.clear();
    writeHostFile(folder + "/item.xml",
                  "<template><item height=\"20\"><image id=\"1\" name=\"icon\"/><text id=\"7\" column=\"1\"/></item></template>");
    HELE box = load("<listbox/>");
    XListBox_SetItemTemplateXML(box, u"item.xml");
    XListBox_CreateAdapter(box);
    XEle_RegEventC1(box, XE_LISTBOX_TEMPLATE_MADE, reinterpret_cast<void*>(&onListBoxItemMade));
    EXPECT_EQ(XListBox_AddItemImage(box, nullptr), 0);
    XListBox_SetItemText(box, 0, 1, u"frame");
    EXPECT_EQ(XListBox_GetTemplateObject(box, 0, 7), nullptr);  // not drawn yet
    XEle_RedrawEle(box, TRUE);
    XEle_RedrawEle(box, TRUE);
    XListBox_SetItemText(box, 0, 1, u"again");
    XEle_RedrawEle(box, TRUE);
    using Made = std::vector<std::pair<int, std::u16string>>;
    EXPECT_EQ(itemsMade, (Made{{0, u"frame"}, {0, u"again"}}));

    itemsMade.clear();
    HELE list = loadList(2, {u"a", u"b"});
    XList_SetItemText(list, 1, 1, u"b1");
    XEle_RegEventC1(list, XE_LIST_TEMPLATE_MADE, reinterpret_cast<void*>(&onListRowMade));
    XEle_RegEventC1(list, XE_LIST_DRAW_ITEM, reinterpret_cast<void*>(&onListRowDrawn));
    XList_SetItemHeightDefault(list, 18, 18);
    listState(list).selected = 1;
    XEle_RedrawEle(list, TRUE);
    EXPECT_EQ(itemsMade, (Made{{0, u""}, {1, u"b1"}}));
    const auto& drawn = listState(list).shown.at(1).drawn;
    ASSERT_EQ(drawn.size(), 2u);  // each cell through the event, in column order
    for (const auto& cell : drawn) {
        EXPECT_EQ(cell.colour, RGB(1, 1, 1));
        EXPECT_EQ(cell.points[0].y, 18);  // the second row, below a header of no height
    }
    EXPECT_EQ(drawn[1].points[0].x, drawn[0].points[1].x);
    XList_DeleteItem(list, 0);  // the rows below move up and are made again
    XEle_RedrawEle(list, TRUE);
    EXPECT_EQ(itemsMade.back(), (std::pair<int, std::u16string>{0, u"b1"}));
}

// List views: groups hold items counted within the group, need the adapter,
// and go with their items; the user's clicks raise their events.
TEST_F(ToolkitViews, ListViewGroupsHoldTheirItemsAndTheUsersClicksAreHeard) {
    HELE view = load("<listview name=\"components\"/>");
    ASSERT_EQ(XObj_GetType(view), XC_LISTVIEW);
    auto& state = *xc::elementAs<xc::ListView>(view, XC_LISTVIEW);
    EXPECT_EQ(XListView_Group_AddItemText(view, u"a", -1), -1);  // no adapter yet
    XListView_CreateAdapter(view);
    EXPECT_EQ(XListView_Group_AddItemText(view, u"a", -1), 0);
    EXPECT_EQ(XListView_Group_AddItemText(view, u"b", -1), 1);
    EXPECT_TRUE(XListView_Group_SetText(view, 1, 1, u"second"));
    EXPECT_FALSE(XListView_Group_SetText(view, 2, 1, u"none"));
    EXPECT_TRUE(XListView_ExpandGroup(view, 0, FALSE));
    EXPECT_EQ(XListView_Item_AddItemImage(view, 1, nullptr, -1), 0);
    EXPECT_EQ(XListView_Item_AddItemImage(view, 1, nullptr, -1), 1);
    EXPECT_EQ(XListView_Item_AddItemImage(view, 0, nullptr, -1), 0);
    EXPECT_EQ(XListView_Item_AddItemImage(view, 2, nullptr, -1), -1);
    EXPECT_TRUE(XListView_Item_SetText(view, 1, 1, 1, u"x"));
    EXPECT_FALSE(XListView_Item_SetText(view, 1, 2, 1, u"y"));
    EXPECT_FALSE(state.groups[0].expanded);
    EXPECT_EQ(state.groups[1].texts, (std::map<int, std::u16string>{{0, u"b"}, {1, u"second"}}));
    EXPECT_EQ(state.groups[1].items[1].texts.at(1), u"x");

    static std::vector<std::vector<int>> events;
    events.clear();
    XEle_RegEventC1(view, XE_LISTVIEW_EXPAND, reinterpret_cast<void*>(+[](HELE, int group, BOOL expanded, BOOL*) {
                        events.push_back({147, group, expanded});
                        return 0;
                    }));
    XEle_RegEventC1(view, XE_LISTVIEW_SELECT, reinterpret_cast<void*>(+[](HELE, int group, int item, BOOL*) {
                        events.push_back({146, group, item});
                        return 0;
                    }));
    EXPECT_TRUE(xc::userToggleListViewGroup(view, 0));
    EXPECT_TRUE(xc::userSelectListViewItem(view, 1, 1));
    EXPECT_FALSE(xc::userSelectListViewItem(view, 0, 1));
    EXPECT_FALSE(xc::userToggleListViewGroup(view, 2));
    EXPECT_EQ(events, (std::vector<std::vector<int>>{{147, 0, TRUE}, {146, 1, 1}}));

    XListView_DeleteAllGroup(view);
    EXPECT_TRUE(state.groups.empty());
    EXPECT_EQ(state.selected, -1);
    EXPECT_EQ(XListView_Item_AddItemImage(view, 0, nullptr, -1), -1);
}

// List box items carry an image and texts by column; the user's click is heard.
TEST_F(ToolkitViews, ListBoxItemsHoldImagesAndColumnsAndTheUsersClickIsHeard) {
    HELE box = load("<listbox/>");
    EXPECT_EQ(XListBox_AddItemImage(box, nullptr), -1);  // no adapter yet
    XListBox_CreateAdapter(box);
    auto image = reinterpret_cast<HIMAGE>(INT_PTR(0x1234));
    EXPECT_EQ(XListBox_AddItemText(box, u"text"), 0);
    EXPECT_EQ(XListBox_AddItemImage(box, image), 1);
    EXPECT_TRUE(XListBox_SetItemText(box, 1, 2, u"42"));
    EXPECT_FALSE(XListBox_SetItemText(box, 2, 1, u"none"));
    EXPECT_EQ(std::u16string(XListBox_GetItemText(box, 0, 0)), u"text");
    EXPECT_EQ(std::u16string(XListBox_GetItemText(box, 1, 2)), u"42");
    EXPECT_EQ(XListBox_GetItemText(box, 1, 1), nullptr);
    EXPECT_EQ(boxState(box).items[1].image, image);

    static std::vector<int> chosen;
    chosen.clear();
    XEle_RegEventC1(box, XE_LISTBOX_SELECT, reinterpret_cast<void*>(+[](HELE, int item, BOOL*) {
                        chosen.push_back(item);
                        return 0;
                    }));
    EXPECT_TRUE(xc::userSelectListBoxItem(box, 1));
    EXPECT_FALSE(xc::userSelectListBoxItem(box, 2));
    EXPECT_EQ(chosen, std::vector<int>{1});
    XListBox_DeleteItemAll(box);
    EXPECT_TRUE(boxState(box).items.empty());
}
