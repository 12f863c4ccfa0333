// The simulated host IDE: its main window of class "ENewFrame" with dock
// bars, control bars, MDI client, switch bar and every control the plug-in
// finds by identifier; its notification function; and the loading of the
// plug-in module the way the real host does it.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "busy_callers.h"

namespace trvsim {

// One call of the host's notification function made by the plug-in. For
// host functions (code 2) `block` holds the two values of the parameter block.
struct HostCallRecord {
    INT code;
    INT_PTR first;
    INT_PTR second;
    INT_PTR block[2];
    DWORD thread;  // the thread that called
};

// Registers a window class of the host; a class already registered stays as
// it is. The host's classes go with its windows when the IDE closes, as they
// go with the process, so that the next IDE in this process starts with
// classes as registered, not as an earlier run's plug-in changed them.
void registerHostWindowClass(const char* name, WNDPROC procedure);

// Makes the folders on the way to a file (a GBK path).
void makeFoldersOf(const std::string& pathGbk);

class SimIde {
public:
    // `hostFolder` is the IDE's folder (with lib\Tarvolin.fne and
    // lib\Tarvolin\), seen by the plug-in as `windowsFolder`.
    explicit SimIde(const std::string& hostFolder, const std::string& windowsFolder = "C:\\EIDE");
    ~SimIde();
    SimIde(const SimIde&) = delete;
    SimIde& operator=(const SimIde&) = delete;

    HWND mainWindow() const { return main_; }
    // The window reached from the main window through these control ids.
    HWND control(std::initializer_list<int> path) const;

    // The plug-in module: load it and take its descriptor, as the host does.
    bool loadPlugin();
    bool pluginLoaded() const { return module_ != nullptr; }
    // Why the last load failed, naming the system error; empty after a load.
    const std::string& loadFailure() const { return loadFailure_; }
    const void* descriptor() const { return descriptor_; }
    // Calls the descriptor's notify routine.
    INT_PTR notify(INT code, INT_PTR first, INT_PTR second);
    // Loads the plug-in when needed, then notification 1 with the host's
    // notification function.
    INT_PTR start();
    // Waits for the plug-in's threads to end, then unloads the module.
    void unloadPlugin();
    // Puts the BlackMoon compile plug-in into the host process.
    bool loadBlackMoon();

    // The host's code pages: opened, retitled, activated and closed through its MDI client.
    HWND mdiClient() const { return control({0xE900}); }
    HWND openPage(const std::string& titleGbk);
    void retitlePage(HWND page, const std::string& titleGbk);
    void activatePage(HWND page);
    void closePage(HWND page);
    HWND activePage() const;
    std::vector<HWND> pages() const;
    HWND pageTitled(const std::string& titleGbk) const;
    // The code editor of a page (page, view 0xE900, view 0xE900, editor 1),
    // beside the page's scroll bars (view 0xE900, 0xEA10 vertical and 0xEA00
    // horizontal). Its text has 200 lines of up to 160 columns, of which 20
    // lines and 80 columns show; it tells its bars where it stands (SetScrollInfo)
    // when it is made and whenever it scrolls, and it scrolls on WM_VSCROLL and
    // WM_HSCROLL, each of which it notes.
    struct CodeEditor {
        struct Axis {
            int length, shown, first;
        };
        Axis lines{200, 20, 0}, columns{160, 80, 0};
        std::vector<std::string> scrollMessages;
    };
    // Null for a page without an editor.
    const CodeEditor* codeEditorOf(HWND page) const;
    // Shows or hides the host's window switch bar.
    void showSwitchBar(bool show);
    // Opens the host's completion popup; returns its dialog.
    HWND openCompletionPopup();
    // Selects the output tab with this text; false when the host has none.
    bool selectOutputTab(const std::string& textGbk);
    static const std::vector<std::string>& outputTabs();

    // Host state the plug-in reads.
    void setTitle(const std::string& titleGbk);
    void setMainWindowAvailable(bool available) { mainWindowAvailable_ = available; }
    void setVersion(DWORD version) { version_ = version; }
    void setCallResult(INT code, INT_PTR result) { callResults_[code] = result; }
    // The kind of the current page, as host function 84082690 reports it
    // (1 sub-programs, 2 data types, 3 global variables ...; 0 none).
    void setPageKind(int kind) { pageKind_ = kind; }
    void setCall1006Text(INT_PTR value, const std::string& textGbk) { call1006Texts_[value] = textGbk; }
    // How the host answers a host function: given the parameter block, it
    // may write through the pointers it carries, and returns the result. An
    // empty answer leaves the code unanswered (the call fails with 0).
    using HostFunctionAnswer = std::function<INT_PTR(INT_PTR* block)>;
    void answerHostFunction(DWORD code, HostFunctionAnswer answer) {
        if (answer)
            answers_[code] = std::move(answer);
        else
            answers_.erase(code);
    }

    // The plug-in calls the host from its threads too: a copy, taken under the lock.
    std::vector<HostCallRecord> hostCalls() const;
    // The host's UI thread: the one that made the IDE.
    DWORD uiThread() const { return uiThread_; }
    // WM_CLOSE messages the host main window received; the host only notes them.
    int closeRequests() const { return closeRequests_; }
    // WM_COMMAND messages the host main window received: (wParam, lParam).
    const std::vector<std::pair<WPARAM, LPARAM>>& commands() const { return commands_; }
    // Keys pressed in the project tree (TVN_KEYDOWN), in order; Delete also
    // deletes the tree's selected item, as the host does.
    const std::vector<WORD>& projectTreeKeys() const { return projectTreeKeys_; }

    // The host's notification function, as notification 1 hands it over.
    static INT_PTR WINAPI hostNotification(INT code, INT_PTR first, INT_PTR second);

    // Debugging runs (host_debugging.cpp), done as the host does them.
    struct DebugRun {
        std::string commandLine;  // GBK; empty before the first start
        std::string name;         // its file name
        BOOL started = FALSE;
        DWORD startError = 0;
        PROCESS_INFORMATION process{};  // as CreateProcessA left it
        bool ended = false;             // the program's exit was taken
        DWORD childProcessId = 0;       // a process the program started
        // The last WaitForDebugEvent: its result, error and event.
        bool waited = false;
        BOOL waitResult = FALSE;
        DWORD waitError = 0;
        DEBUG_EVENT event{};
        // The last DebugActiveProcessStop: for which process, its result and error.
        bool stopped = false;
        DWORD stoppedProcessId = 0;
        BOOL stopResult = FALSE;
        DWORD stopError = 0;
    };
    // The host saves its project to that file (in a mapped folder), making
    // the folders on its way; false when it cannot be written.
    bool saveProject(const std::string& pathGbk);
    // The host compiles the program to the file its command line names (in a
    // mapped folder; elsewhere nothing is written) and starts it under its
    // debugger with CreateProcessA (DEBUG_PROCESS), then takes the events of
    // its start (the system's and the program's own) until it is ready. The
    // start's result.
    BOOL startDebugging(const std::string& commandLineGbk);
    // The program raises an exception, or another debug event (2 to 8); the
    // host takes it with WaitForDebugEvent and continues it. False when no
    // program is being debugged.
    bool debugException(DWORD code, DWORD address);
    bool debugEvent(DWORD code);
    // A process that the program started (the first time: the program starts
    // it, and the host takes its start) raises an access violation.
    bool debugOtherProcessException();
    // The host waits for a debug event and none comes.
    void debugWaitTimesOut();
    // DebugActiveProcessStop for a process (0: the program); its result.
    BOOL stopDebugging(DWORD processId = 0);
    const DebugRun& debugRun() const { return debugRun_; }
    // The host's drawing and window creation (host_drawing.cpp), through the
    // system functions the host calls. Its own bitmap 620 is 360 x 200, 24-bit.
    // The host's tip window, titled "CTipWnd", made on first use.
    HWND tipWindow();
    // Draws a text on a device context of `window` in these colours:
    // SetBkColor, SetTextColor, TextOutA; the result of TextOutA.
    BOOL paintText(HWND window, COLORREF background, COLORREF colour, int x, int y, const std::string& textGbk);
    // LoadBitmapA of one of the host's bitmap resources.
    HBITMAP loadBitmap(int resource);
    // CreateWindowExA of the host: a visible child of `parent`, or a visible
    // popup without one.
    HWND createWindow(const std::string& className, int width, int height, int id, HWND parent);
    // SetScrollInfo on a scroll bar control; the position it then has.
    int setScrollInfo(HWND scrollBar, UINT mask, int minimum, int maximum, UINT page, int position);

    struct LoadedBitmap {
        int resource;
        HBITMAP bitmap;
    };
    struct CreatedWindow {
        std::string className;
        int width, height, id;
        HWND window;  // as CreateWindowExA returned it
    };
    // The host asks the system for a colour (GetSysColor) or for a window's
    // client rectangle (GetClientRect); what it got is kept in order.
    COLORREF askSysColour(int index);
    BOOL askClientRect(HWND window, const std::string& windowName);
    struct SystemAnswer {
        std::string question;  // "GetSysColor(24)", "GetClientRect(page)"
        BOOL result;
        COLORREF colour;  // of GetSysColor
        RECT rect;        // of GetClientRect
        SIZE client;      // the client area's size as GetWindowInfo tells it
    };
    const std::vector<SystemAnswer>& systemAnswers() const { return systemAnswers_; }
    const std::vector<LoadedBitmap>& loadedBitmaps() const { return loadedBitmaps_; }
    const std::vector<CreatedWindow>& createdWindows() const { return createdWindows_; }

    // Threads of the IDE that call the functions the plug-in hooks all the
    // time (their bitmap is the IDE's resource 621); they stop before the
    // plug-in is unloaded.
    BusyCallers& busyCallers() { return busyCallers_; }
    const BusyCallers& busyCallers() const { return busyCallers_; }

    // The host's start page (host_start_page.cpp): a page "起始页" of the MDI
    // client holding the hyperlinks named (class "MyHyperLinker", made in
    // order), then the browser control's host window holding "Shell
    // Embedding"; with `withBrowser` the browser is made at once, else by
    // makeStartPageBrowser. The browser ("Shell DocObject View" holding
    // "Internet Explorer_Server") hands out its document for
    // "WM_HTML_GETOBJECT"; the document's readyState is "complete" once
    // `loadMs` have passed since the browser was made, "loading" before.
    HWND openStartPage(int loadMs, bool withBrowser, const std::vector<std::string>& linksGbk);
    // False when there is no start page or its browser is made already.
    bool makeStartPageBrowser();
    HWND startPageShellEmbedding() const;
    HWND startPageBrowser() const;
    // The scripts run in the start page's window (execScript), in order.
    struct StartPageScript {
        std::string codeGbk, language;
        DWORD thread;  // that ran it
    };
    std::vector<StartPageScript> startPageScripts() const;
    void forgetStartPage();

    // The host's output bar (host_output.cpp), filled as the host fills it,
    // with its own SendMessageA calls to its controls.
    // Output edit 1011: the caret to the end (EM_SETSEL), then EM_REPLACESEL.
    void writeOutput(const std::string& textGbk);
    // Empties the output edit: WM_SETTEXT "", then EM_SETSEL (-1, 0).
    void clearOutput();
    // Help-tip edit 1001: WM_SETTEXT, then EM_SCROLLCARET.
    void showHelpTip(const std::string& textGbk);
    // Search list 1 (1182) or 2 (1183): LB_ADDSTRING / LB_RESETCONTENT.
    void addSearchLine(int list, const std::string& textGbk);
    void clearSearchList(int list);
    // Watch list 1187 (a list view of four columns): a row appended
    // (LVM_INSERTITEMA, returns its index), a cell set (LVM_SETITEMA, column 0
    // the row's item text), a row deleted (LVM_DELETEITEM), all rows deleted
    // (LVM_DELETEALLITEMS).
    int insertWatchRow(const std::string& textGbk);
    void setWatchCell(int row, int column, const std::string& textGbk);
    void deleteWatchRow(int row);
    void clearWatchRows();
    // The user selects a row of the host's watch list and presses Delete
    // there; the host deletes the selected rows (see onWatchListKey). Host
    // function 0x05010005 ("查看") appends an empty watch row by default.
    void pressDeleteOnWatchRow(int row);
    // Rows of the host's watch list, each with its four cells.
    std::vector<std::vector<std::string>> watchRows() const;

    // The host's selectors and trees (host_selectors.cpp), filled as the
    // host fills them, with its own SendMessageA calls to its controls.
    // A combo box: an item appended (CB_ADDSTRING; its index), all items
    // removed (CB_RESETCONTENT), an item selected (CB_SETCURSEL; -1: none).
    LRESULT addComboItem(HWND combo, const std::string& textGbk);
    void clearCombo(HWND combo);
    LRESULT selectComboItem(HWND combo, int index);
    // A tree item inserted (TVM_INSERTITEMA) as the last child of the item
    // that the texts of `parentPathGbk` lead to from the top items (none: a
    // top item), with its image; null when that parent is not there.
    HTREEITEM insertTreeItem(HWND tree, const std::vector<std::string>& parentPathGbk, const std::string& textGbk,
                             int image);
    // The item that the texts of `pathGbk` lead to from the top items, or null.
    static HTREEITEM treeItemAt(HWND tree, const std::vector<std::string>& pathGbk);
    // An item deleted with its children (TVM_DELETEITEM; TVI_ROOT: all
    // items), expanded (TVM_EXPAND, TVE_EXPAND) or collapsed (TVE_COLLAPSE);
    // false when the tree refuses.
    bool deleteTreeItem(HWND tree, HTREEITEM item);
    bool expandTreeItem(HWND tree, HTREEITEM item, bool expand);
    // A tree's items, depth first, each with its handle, depth, text, image and expansion.
    struct HostTreeItem {
        HTREEITEM handle;
        int depth;
        std::string textGbk;
        int image;
        bool expanded;
    };
    static std::vector<HostTreeItem> treeItems(HWND tree);
    // The navigation, component and event combo boxes, and the trees, each
    // with a name for the snapshot.
    std::vector<std::pair<std::string, HWND>> selectors() const;
    // The host's property list 118 of its workspace: the host keeps its
    // handle wherever the window is moved.
    HWND propertyList() const { return propertyList_; }
    // The host's components (GBK names), each with its events in groups. The
    // component selector lists the components added (CB_ADDSTRING). When one
    // comes to be chosen there (the host's own CB_SETCURSEL, or a choice its
    // selector's list reports), the host shows it in its property list (the
    // list's title) and empties its event selector, which then shows "---
    // 无对应事件 ---" for a component without events and nothing otherwise.
    // When the event selector drops down, the host fills it with the
    // component's events, a line of 100 "-" between two groups; an event
    // chosen there gets its handler, named _COMPONENT_EVENT.
    void addComponent(const std::string& nameGbk, const std::vector<std::vector<std::string>>& eventGroupsGbk);
    // The host selects a component itself, as when the user clicks it in
    // the designer; false when it has no such component.
    bool selectComponent(const std::string& nameGbk);
    // The event handlers the host made, in order (GBK).
    const std::vector<std::string>& eventHandlers() const { return eventHandlers_; }
    std::vector<std::pair<std::string, HWND>> trees() const;

    // A debugging stop (host_call_stack.cpp): the frames of the call stack,
    // each with its variables; a variable's category indexes
    // variableCategories().
    struct FrameVariable {
        int category;
        std::string nameGbk, valueGbk, typeGbk;
    };
    struct StackFrame {
        std::string textGbk;
        std::vector<FrameVariable> variables;
    };
    static const std::vector<std::string>& variableCategories();
    // The program stops: the host empties its call-stack tree, frame selector
    // and variable tree (as resumeFromBreak), inserts a call-stack item and a
    // selector line for each frame, selects the first frame there, and fills
    // the variable tree with the first frame's variables.
    void showBreak(const std::vector<StackFrame>& frames);
    // The program runs on: the trees and the selector are emptied
    // (TVM_DELETEITEM with TVI_ROOT on a tree that holds items,
    // CB_RESETCONTENT), the value and type controls too.
    void resumeFromBreak();
    // The variable tree emptied (TVM_DELETEITEM, TVI_ROOT) and filled with a
    // frame's variables: the four categories, each with its variables as
    // children, expanded. A double click on a call-stack item (NM_DBLCLK)
    // does this for the frame selected there.
    void showFrameVariables(int frame);
    // The frame whose variables show (-1: none), and the frames the user
    // double-clicked in the call-stack tree, in order.
    int shownFrame() const { return shownFrame_; }
    const std::vector<int>& frameDoubleClicks() const { return frameDoubleClicks_; }

    // The host's support-library tree 1022 (host_components.cpp): an item
    // inserted as insertTreeItem does, with the help text the host writes
    // into its help-tip edit (showHelpTip) whenever its tree selects the item.
    HTREEITEM insertLibraryItem(const std::vector<std::string>& parentPathGbk, const std::string& textGbk, int image,
                                const std::string& helpGbk);
    // The host's component box: its group buttons ("基本组件", "扩展组件",
    // "外部组件"), made in the container of its right dock bar and then
    // titled, and its component tree 1225, filled with the components of
    // group 0. A group button clicked (BN_CLICKED) empties the tree
    // (TVI_ROOT) and fills it with the components of its group.
    void buildComponentBox();
    // The group buttons in order; a destroyed one stays in its place, gone.
    const std::vector<HWND>& componentButtons() const { return componentButtons_; }
    // The components of each group (GBK).
    static const std::vector<std::vector<std::string>>& componentGroups();
    // The host destroys a group button; false when there is no such live button.
    bool destroyComponentButton(size_t index);

private:
    std::vector<StackFrame> frames_;
    std::map<HTREEITEM, FrameVariable> shownVariables_;
    int shownFrame_ = -1;
    std::vector<int> frameDoubleClicks_;
    void onFrameDoubleClicked();
    void showSelectedVariable();
    bool onCallStackNotification(HWND bar, const NMHDR& header);
    static bool isShowVariableMessage(UINT message);

    bool takeDebugEvent(const DEBUG_EVENT& event);
    BOOL takeNextDebugEvent(DWORD milliseconds);
    DWORD takeProgramStart(DWORD processId);
    DebugRun debugRun_;

    static LRESULT CALLBACK mainWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR answer(INT code, INT_PTR first, INT_PTR second);
    void buildWindows();
    // Places the shown dock bars along the main window's sides, the switch
    // bar below the top one and the MDI client in the rest, as the host's
    // frame does whenever its size changes.
    void arrangeFrame();
    void addOutputTabs();
    // The watch list's columns, the host's reaction to Delete on it, and
    // its answer to host function 0x05010005.
    void prepareOutputBar();
    static LRESULT CALLBACK outputBarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK editorProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The notifications of the component and event selectors and of the
    // project tree reach the workspace they were made in.
    void prepareWorkspace();
    static LRESULT CALLBACK workspaceProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void onComponentChosen();
    void fillEventList();
    void onEventChosen();
    struct Component {
        std::string name;
        std::vector<std::vector<std::string>> events;
    };
    const Component* componentNamed(const std::string& nameGbk) const;
    std::vector<Component> components_;
    std::string currentComponent_;
    std::vector<std::string> eventHandlers_;
    WNDPROC workspacePrevious_{};
    std::map<HTREEITEM, std::string> libraryHelp_;
    void onLibraryItemSelected(HTREEITEM item);
    std::vector<HWND> componentButtons_;
    WNDPROC componentContainerPrevious_{};
    static LRESULT CALLBACK componentContainerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void fillComponentTree(size_t group);
    std::map<HWND, CodeEditor> editors_;
    void onWatchListKey(WORD key);
    HWND outputBarControl(int id) const { return control({0xE81E, 130, 0, 1000, id}); }

    HWND main_{};
    BusyCallers busyCallers_{GetModuleHandleA(nullptr), MAKEINTRESOURCEA(621)};
    HWND propertyList_{}, componentCombo_{}, eventCombo_{};
    HMODULE module_{};
    DWORD uiThread_ = GetCurrentThreadId();
    std::string loadFailure_;
    HMODULE blackMoon_{};
    const void* descriptor_ = nullptr;
    bool mainWindowAvailable_ = true;
    DWORD version_ = (9u << 16) | 5u;  // 5.9
    std::map<INT, INT_PTR> callResults_;
    std::map<INT_PTR, std::string> call1006Texts_;
    std::map<DWORD, HostFunctionAnswer> answers_;
    mutable CRITICAL_SECTION hostCallsLock_;
    std::vector<HostCallRecord> hostCalls_;  // guarded by hostCallsLock_
    std::vector<std::pair<WPARAM, LPARAM>> commands_;
    std::vector<WORD> projectTreeKeys_;
    int closeRequests_ = 0;
    int pageKind_ = 0;
    HWND tip_{};
    WNDPROC outputBarPrevious_{};
    std::vector<LoadedBitmap> loadedBitmaps_;
    std::vector<SystemAnswer> systemAnswers_;
    std::vector<CreatedWindow> createdWindows_;
};

}  // namespace trvsim
