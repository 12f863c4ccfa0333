#include "menu_bar.h"

#include "data/split_text.h"
#include "host/toolkit_text.h"
#include "menu_commands.h"
#include "shell/theme.h"

LONG menuOpen = 0;

namespace {

const char* const iconDirectory = "lib\\Tarvolin\\Dark\\Images\\winMenu\\";
const char* const settingsLayout = "lib\\Tarvolin\\Dark\\MenuSetView.xml";
constexpr LONG dropShadowClassStyle = 0x20000;

const char* const normalButtonLook =
    "{99:1.9.9;5:2(15)20(1)21(3)26(0)22(-13619923)23(255);5:2(15)20(1)21(3)26(0)22(-12566978)23(255);5:2(15)20(1)21("
    "3)26(0)22(-14935269)23(255);5:2(11)3(0,0,1,0)20(1)21(3)26(0)22(-13159629)23(255);5:2(7)3(0,0,0,1)20(1)21(3)26(0)"
    "22(-13159629)23(255);5:2(14)3(1,0,0,0)20(1)21(3)26(0)22(-13159629)23(255);98:16(0)32(1)64(2,3,4,5);}";
const char* const openButtonLook =
    "{99:1.9.9;5:2(15)20(1)21(3)26(0)22(-14935269)23(255);5:2(11)3(0,0,1,0)20(1)21(3)26(0)22(-13159629)23(255);5:2("
    "7)3(0,0,0,1)20(1)21(3)26(0)22(-13159629)23(255);5:2(14)3(1,0,0,0)20(1)21(3)26(0)22(-13159629)23(255);98:16(0,1,"
    "2,3)32(0,1,2,3)64(0,1,2,3);}";
const char* const enteredButtonLook = "{99:1.9.9;5:2(15)20(1)21(3)26(0)22(-12566978)23(255);98:16(0)32(0)64(0);}";
const char* const leftButtonLook = "{99:1.9.9;5:2(15)20(1)21(3)26(0)22(-13619923)23(255);98:16(0)32(0)64(0);}";

struct SubMenu {
    const char* owner;  // the entry that opens it
    std::vector<const char*> entries;
};

struct MenuTable {
    const char* title;
    std::vector<const char*> entries;
};

const MenuTable menuTables[menuBarMenuCount] = {
    {"文件(F)",
     {"新建(N)|||", "打开(O)|Ctrl+O|OpenFileFromProject_16x.png", "关闭(C)|||", "保存(S)|Ctrl+S|SaveStatusBar1_16x.png",
      "另存为(A)||SaveAs_16x.png", "打印|Ctrl+P|Print_16x.png", "-", "配置(U)||Settings_16x.png", "重新关联名称(L)|||",
      "-", "退出(X)|||"}},
    {"编辑(E)",
     {"撤销(U)|Ctrl+Z|Undo_16x.png", "重做(R)|Ctrl+Y|Redo_16x.png", "-", "复制(C)|Ctrl+C|Copy_16x.png",
      "粘贴(T)|Ctrl+V|Paste_16x.png", "剪切(P)|Ctrl+X|Cut_16x.png", "删除行(D)|F10||", "-",
      "开始寻找(F)|Ctrl+F|QuickFind_16x.png", "寻找下一个(N)|F3|FindNext_16x.png",
      "寻找上一个(V)|Shift+F3|FindPrevious_16x.png", "寻找替换(H)|Ctrl+H|QuickReplace_16x.png",
      "整体搜寻(E)||FindinFiles_16x.png", "-", "导入其它程序(Z)||ImportFile_16x.png", "置为只读状态(Y)|||"}},
    {"查看(V)",
     {"自定义数据类型表(D)|||", "全局变量表(G)||GlobalVariable_16x.png", "-", "DLL命令定义表(L)|||",
      "常量数据表(C)||Constant_16x.png", "图片资源表||ImageIcon_16x.png", "声音资源表||Volume_16x.png", "-",
      "到最近修改处(J)|Backspace|LastHistoryCommand_16x.png", "设置或取消书签(B)|Ctrl+F6|bookmark_002_16xMD.png",
      "到上一个书签(P)|Shift+F6|PreviousBookmark_16x.png", "到下一个书签(N)|F6|NextBookmark_16x.png",
      "书签跳转(K)|Ctrl+F7||", "-", "预览被设计窗口(V)|Ctrl+Enter|RunTestDialog_16x.png"}},
    {"插入(I)",
     {"现行单元(N)|Ctrl+N|AddColumn_16x.png", "-", "类模块(C)||AddClass_16x.png", "程序集(M)||AddNamespace_16x.png",
      "子程序(S)||AddMethod_16x.png", "窗口(F)||AddForm_16x.png", "数据类型(D)|||", "全局变量(G)|Ctrl+G||",
      "DLL命令(L)|||", "常量(T)|||", "图片资源||AddImage_16x.png", "声音资源||AddAttachment_16x.png", "-",
      "参数(A)|||", "局部变量(O)|Ctrl+L|AddVariable_16x.png", "-", "文件名(I)|F2|AddFile_16x.png"}},
    {"数据库(B)",
     {"结构编辑器(S)||DatabaseSchema_16x.png", "记录编辑器(R)||DatabaseSource_16x.png",
      "数据库语言转换(L)||DatabaseApplication_16x.png", "数据库格式转换(C)||DatabaseDetailView_16x.png"}},
    {"调试(R)",
     {"运行(S)|F5|Run_16x.png", "以指定类型运行(M)|||", "终止(E)|Ctrl+F5|Stop_16x.png", "-",
      "查看变量表达式(V)|Shift+F9|Watch_16x.png", "单步跟踪(O)|F8|StepOver_16x.png",
      "单步跟踪进入(I)|Shift+F8|StepIn_16x.png", "跟踪返回(U)|Ctrl+Shift+F8|StepOut_16x.png",
      "执行到光标处(R)|Ctrl+F8|Next_16x.png", "-", "设置或清除断点(T)|F9|BreakpointEnable_Grey_16x.png",
      "条件断点(A)|Ctrl+F8||", "清除所有断点(C)|Ctrl+Shift+F9|ClearBreakpointGroup_16x.png", "-",
      "到现行执行位置(G)|Ctrl+.|StepIntoArrow_16x.png"}},
    {"生成(C)",
     {"编译(C)|F7|BuildSelection_16x.png", "静态编译(S)|Shift+F7|BuildSolution_16x.png", "独立编译(D)|||",
      "编译为易包(P)|Ctrl+F10|BuildDefinition_16x.png", "-", "编译为指定类型(M)|||", "静态编译为指定类型(T)|||",
      "编译生成安装软件(I)|Ctrl+Shift+F7|PackageDeployment_16x.png", "-", "黑月静态编译|版本要求 V3.66||"}},
    {"工具(T)",
     {"菜单编辑器(M)|Ctrl+E|MenuItem_16x.png", "报表编辑器(R)|||", "执行易向导(W)|||", "矢量图形设计器(D)|||", "-",
      "安装新的支持库(I)||Library_16x.png", "类型库或OCX组件->支持库(Y)||ComponentInstallStatus_16x.png",
      "支持库配置(L)||LibraryEnvironment_16x.png", "系统设置(O)||Settings_16x.png", "-", "黑月工具设置|||",
      "黑月资源编辑器|||", "黑月应用程序向导|||"}},
    {"扩展(X)", {"需要什么呢？反馈一下？"}},
    {"视图(W)",
     {"项目-易支持库|||", "项目-程序结构|||", "项目-组件属性|||", "项目-模块管理|||", "-", "工具箱-系统组件|||", "-",
      "输出-帮助提示|||", "输出-调试输出|||", "输出-断点栈堆|||", "输出-变量监视|||", "输出-搜索结果1|||",
      "输出-搜索结果2|||"}},
    {"帮助(H)",
     {"易语言知识库(E)|||", "易语言多媒体教程(T)|||", "每日一贴(D)||Manifest_16x.png", "-", "关于(A)|||", "-",
      "用户反馈(U)||UserVoice_16x.png"}},
    {"设置(S)", {}},
    {"关于(A)",
     {"查看帮助(V)||StatusHelp_16x.png", "-", "建议反馈(F)|||", "联系作者(C)||FeedbackSmile_16x.png",
      "关于 Tarvolin(A)|||"}},
};

const SubMenu subMenus[] = {
    {"以指定类型运行(M)|||",
     {"Windows-窗口程序|Ctrl+5||", "Windows-控制台程序|Ctrl+6||", "Windows-动态链接库|Ctrl+7||",
      "Windows-易语言模块|Ctrl+8||"}},
    {"编译为指定类型(M)|||",
     {"Windows-窗口程序|Ctrl+1||", "Windows-控制台程序|Ctrl+2||", "Windows-动态链接库|Ctrl+3||",
      "Windows-易语言模块|Ctrl+4||"}},
    {"静态编译为指定类型(T)|||",
     {"Windows-窗口程序|Ctrl+Shift+1||", "Windows-控制台程序|Ctrl+Shift+2||", "Windows-动态链接库|Ctrl+Shift+3||"}},
};

// Adds the items of one table of entries: separators, and entries numbered
// base + k (k counting the entries that are not separators) under `parent`.
void addEntries(std::vector<MenuBarItem>& items, const std::vector<const char*>& entries, int base, int parent) {
    int k = 0;
    for (const char* entry : entries) {
        if (std::string(entry) == "-") {
            items.push_back({0, parent, "", "", XC_MENU_ITEM_FLAG_SEPARATOR});
            continue;
        }
        std::string shown = rewriteMenuEntry(entry);
        size_t first = shown.find('|'), last = shown.rfind('|');
        std::string icon = last == std::string::npos ? std::string() : shown.substr(last + 1);
        int number = base + k++;
        items.push_back({number, parent, shown.substr(0, first), icon, XC_MENU_ITEM_FLAG_NORMAL});
        for (const SubMenu& sub : subMenus)
            if (std::string(entry) == sub.owner) {
                items.back().flags = XC_MENU_ITEM_FLAG_POPUP;
                addEntries(items, sub.entries, number * 10, number);
            }
    }
}

void setButtonLook(HELE button, const char* look) {
    setElementBackground(button, look);
    XEle_RedrawEle(button, TRUE);
}

int CALLBACK onMenuPopup(HELE bar, HMENUX menu, BOOL*) {
    menuOpen = 1;
    for (int i = 0; i < menuBarMenuCount; ++i)
        if (HELE button = XMenuBar_GetButton(bar, i))
            setButtonLook(button, XMenuBar_GetMenu(bar, i) == menu ? openButtonLook : normalButtonLook);
    return 0;
}

int CALLBACK onMenusClosed(HELE bar, BOOL*) {
    menuOpen = 0;
    for (int i = 0; i < menuBarMenuCount; ++i)
        if (HELE button = XMenuBar_GetButton(bar, i)) setButtonLook(button, normalButtonLook);
    return 0;
}

int CALLBACK onButtonEnter(HELE button, BOOL*) {
    if (!menuOpen) setButtonLook(button, enteredButtonLook);
    return 0;
}

int CALLBACK onButtonLeave(HELE button, BOOL*) {
    if (!menuOpen) setButtonLook(button, leftButtonLook);
    return 0;
}

// The pop-up's background: a light frame line around a dark face; a menu
// dropping down from the bar loses the line along its button's width, so it
// looks joined to the button.
int CALLBACK onDrawMenuBackground(HDRAW draw, XCMenuDrawBackground* popup, BOOL*) {
    drawMenuFace(draw, popup->window, RGB(51, 51, 52));
    if (XMenu_GetParentItem(popup->menu, popup->parentItem) != -1) return 0;
    HELE bar = elementNamed("winMainTopMenu");
    for (int i = 0; i < menuBarMenuCount; ++i)
        if (XMenuBar_GetMenu(bar, i) == popup->menu) {
            XDraw_DrawLine(draw, 1, 0, XEle_GetWidth(XMenuBar_GetButton(bar, i)) - 2, 0);
            break;
        }
    return 0;
}

void drawText(HDRAW draw, const ToolkitText& text, RECT& rect, int align) {
    XDraw_SetTextAlign(draw, align);
    XDraw_DrawText(draw, text.c_str(), int(text.size()), &rect);
}

ToolkitText trimmed(const ToolkitText& text) {
    size_t first = text.find_first_not_of(WCHAR(' ')), last = text.find_last_not_of(WCHAR(' '));
    return first == ToolkitText::npos ? ToolkitText() : text.substr(first, last - first + 1);
}

}  // namespace

void drawMenuFace(HDRAW draw, HWINDOW popup, COLORREF line) {
    RECT rect{};
    XWnd_GetDrawRect(popup, &rect);
    XDraw_SetBrushColor(draw, line, 255);
    XDraw_FillRect(draw, &rect);
    rect = {rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    XDraw_SetBrushColor(draw, RGB(27, 27, 28), 255);
    XDraw_FillRect(draw, &rect);
}

void drawMenuIcon(HDRAW draw, HMENUX menu, HIMAGE icon, const RECT& row) {
    const int rowHeight = row.bottom - row.top;
    if (!icon || rowHeight < 3) return;
    const int width = XImage_GetWidth(icon), height = XImage_GetHeight(icon);
    if (width < 2 || height < 2) return;
    const int x = (XMenu_GetLeftWidth(menu) - width) / 2 + 4, down = (rowHeight - height) / 2;
    XDraw_Image(draw, icon, x > 0 ? x : 0, row.top + (down > 0 ? down : 0));
}

int CALLBACK onDrawMenuItem(HDRAW draw, XCMenuDrawItem* item, BOOL*) {
    RECT rect = item->rect;
    if (item->state & XC_MENU_ITEM_STATE_SEPARATOR) {
        int middle = (rect.top + rect.bottom) / 2;
        XDraw_SetBrushColor(draw, RGB(51, 51, 52), 255);
        XDraw_DrawLine(draw, 32, middle, rect.right - 6, middle);
        return 0;
    }
    bool highlighted = item->state & XC_MENU_ITEM_STATE_SELECT;
    if (highlighted) {
        XDraw_SetBrushColor(draw, RGB(51, 51, 52), 255);
        XDraw_FillRect(draw, &rect);
    }
    if (item->state & XC_MENU_ITEM_STATE_POPUP) {
        POINT arrow[] = {{rect.right - 12, rect.top + 5}, {rect.right - 12, rect.top + 15}, {rect.right - 7, rect.top + 10}};
        XDraw_SetBrushColor(draw, highlighted ? RGB(0, 122, 204) : RGB(153, 153, 153), 255);
        XDraw_FillPolygon(draw, arrow, 3);
    }
    drawMenuIcon(draw, item->menu, item->icon, rect);
    bool unavailable = item->state & XC_MENU_ITEM_STATE_DISABLE;
    XDraw_SetBrushColor(draw, unavailable ? RGB(101, 101, 101) : RGB(241, 241, 241), 255);
    rect.left += 36;
    rect.right -= 5;
    ToolkitText label = item->text ? item->text : ToolkitText();
    size_t firstSpace = label.find(WCHAR(' ')), lastSpace = label.rfind(WCHAR(' '));
    ToolkitText shortcut = lastSpace == ToolkitText::npos ? ToolkitText() : trimmed(label.substr(lastSpace + 1));
    if (shortcut.empty()) {
        drawText(draw, label, rect, XC_TEXT_ALIGN_VCENTER);
    } else {
        drawText(draw, trimmed(label.substr(0, firstSpace)), rect, XC_TEXT_ALIGN_VCENTER);
        drawText(draw, shortcut, rect, XC_TEXT_ALIGN_RIGHT | XC_TEXT_ALIGN_VCENTER);
    }
    return 0;
}

int CALLBACK onMenuWindowCreated(HELE, HMENUX menu, XCMenuPopupWindow* popup, BOOL*) {
    HWND hwnd = XWnd_GetHWND(popup->window);
    SetClassLongA(hwnd, GCL_STYLE, LONG(GetClassLongA(hwnd, GCL_STYLE)) | dropShadowClassStyle);
    if (XMenu_GetItemCount(menu) != 0) return 0;
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    MoveWindow(hwnd, rect.left, rect.top, 400, 300, TRUE);
    if (HXCGUI layout = XC_LoadLayout(toToolkitText(settingsLayout).c_str(), popup->window)) {
        XEle_SetLayoutWidth(layout, XC_LAYOUT_SIZE_FILL, 0);
        XEle_SetLayoutHeight(layout, XC_LAYOUT_SIZE_FILL, 0);
    }
    if (HELE thumb = XSliderBar_GetButton(elementNamed("trSlider"))) {
        XEle_SetWidth(thumb, 16);
        XEle_SetHeight(thumb, 16);
    }
    XWnd_AdjustLayout(popup->window);
    return 0;
}

std::string rewriteMenuEntry(const std::string& entry) {
    std::vector<std::string> parts = splitText(entry, "|");
    if (parts.size() != 3) return entry;
    int spaces = 30 - int(parts[0].size() + parts[1].size()) + 4;
    return parts[0] + std::string(size_t(spaces > 0 ? spaces : 0), ' ') + parts[1] + "|" + parts[2];
}

std::vector<MenuBarItem> menuBarItems(int menu) {
    std::vector<MenuBarItem> items;
    if (menu >= 1 && menu <= menuBarMenuCount) addEntries(items, menuTables[menu - 1].entries, menu * 100, 0);
    return items;
}

void buildMenuBar() {
    HELE bar = elementNamed("winMainTopMenu");
    if (!XC_IsHXCGUI(bar, XC_MENUBAR)) return;
    XMenuBar_SetButtonHeight(bar, 18);
    XEle_RegEventC1(bar, XE_MENU_POPUP, reinterpret_cast<void*>(&onMenuPopup));
    XEle_RegEventC1(bar, XE_MENU_POPUP_WND, reinterpret_cast<void*>(&onMenuWindowCreated));
    XEle_RegEventC1(bar, XE_MENU_EXIT, reinterpret_cast<void*>(&onMenusClosed));
    XEle_RegEventC(bar, XE_MENU_DRAW_BACKGROUND, reinterpret_cast<void*>(&onDrawMenuBackground));
    XEle_RegEventC(bar, XE_MENU_DRAW_ITEM, reinterpret_cast<void*>(&onDrawMenuItem));
    XEle_RegEventC1(bar, XE_MENU_SELECT, reinterpret_cast<void*>(&MenuCommands::onMenuSelect));

    for (const MenuTable& table : menuTables) XMenuBar_AddButton(bar, toToolkitText(table.title).c_str());
    for (int i = 0; i < menuBarMenuCount; ++i)
        XEle_SetWidth(XMenuBar_GetButton(bar, i), std::string(menuTables[i].title) == "数据库(B)" ? 70 : 58);
    XEle_AdjustLayout(bar);

    for (int i = 0; i < menuBarMenuCount; ++i) {
        HMENUX menu = XMenuBar_GetMenu(bar, i);
        XMenu_SetItemHeight(menu, 22);
        XMenu_EnableDrawBackground(menu, TRUE);
        XMenu_EnableDrawItem(menu, TRUE);
        for (const MenuBarItem& item : menuBarItems(i + 1)) {
            ToolkitText label = toToolkitText(item.label);
            HIMAGE image = item.icon.empty()
                               ? nullptr
                               : XImage_LoadFile(toToolkitText(iconDirectory + item.icon).c_str(), FALSE);
            int flags = item.flags == XC_MENU_ITEM_FLAG_SEPARATOR ? item.flags : XC_MENU_ITEM_FLAG_NORMAL;
            if (image)
                XMenu_AddItemIcon(menu, item.number, label.c_str(), item.parent, image, flags);
            else
                XMenu_AddItem(menu, item.number, label.c_str(), item.parent, flags);
            if (item.flags == XC_MENU_ITEM_FLAG_POPUP) XMenu_SetItemFlags(menu, item.number, item.flags);
        }
    }

    int children = XEle_GetChildCount(bar);
    for (int i = 0; i < children; ++i) {
        HELE button = static_cast<HELE>(XEle_GetChildByIndex(bar, i));
        if (!XC_IsHXCGUI(button, XC_MENUBAR_BUTTON)) continue;
        XEle_EnableCSS(button, FALSE);
        XEle_RegEventC1(button, XE_MOUSE_ENTER, reinterpret_cast<void*>(&onButtonEnter));
        XEle_RegEventC1(button, XE_MOUSE_LEAVE, reinterpret_cast<void*>(&onButtonLeave));
        setElementBackground(button, normalButtonLook);
        XEle_SetTextColor(button, RGB(241, 241, 241), 255);
    }
}
