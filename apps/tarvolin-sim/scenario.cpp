#include "scenario.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <ostream>
#include <sstream>
#include <vector>

#include <windows.h>
#include <commctrl.h>

#include "testbed_control.h"
#include "sim_ide.h"
#include "snapshot.h"
#include "toolkit/toolkit_state.h"
#include "web_engine/web_engine_state.h"
#if defined(TRV_PICTURE)
#include "picture.h"
#endif

namespace trvsim {

namespace {

struct Context {
    SimIde& ide;
    SnapshotFormat format;
    std::ostream& out;
    std::ostream& errors;
    HWND notepad = nullptr;
    // The plug-in's threads that run for good (its project watcher), counted
    // after its start and after its close; any other is background work.
    int lastingThreads = 0;
    // The debugging stop being described by "host break" lines.
    std::vector<SimIde::StackFrame> breakFrames;
};

// Serves the IDE's UI thread until the plug-in's background work (a
// variable walk) has ended, so that what follows sees its result.
void settle(Context& c) {
    if (!waitForThreads(10000, c.lastingThreads)) c.errors << "tarvolin-sim: the plug-in's background work did not end\n";
}

// One command: its words after the name, the rest of the line as text.
struct Arguments {
    std::vector<std::string> words;
    std::string rest;
};

using Command = std::function<bool(Context&, const Arguments&)>;

bool number(const std::string& word, long long& value) {
    try {
        size_t used;
        value = std::stoll(word, &used, 0);
        return used == word.size();
    } catch (...) {
        return false;
    }
}

bool start(Context& c, const Arguments& a) {
    if (!a.words.empty()) return false;
    if (!c.ide.loadPlugin()) {
        c.errors << "start: " << c.ide.loadFailure() << "\n";
        return false;
    }
    c.ide.start();
    c.lastingThreads = runningThreadCount();
    return true;
}

bool notify(Context& c, const Arguments& a) {
    long long code, first, second;
    if (a.words.size() != 3 || !number(a.words[0], code) || !number(a.words[1], first) || !number(a.words[2], second))
        return false;
    c.ide.notify(INT(code), INT_PTR(first), INT_PTR(second));
    return true;
}

bool close(Context& c, const Arguments& a) {
    long long code = 6;
    if (a.words.size() > 1 || (a.words.size() == 1 && (!number(a.words[0], code) || (code != 6 && code != 17))))
        return false;
    c.ide.notify(INT(code), 0, 0);
    c.lastingThreads = runningThreadCount();
    return true;
}

bool title(Context& c, const Arguments& a) {
    c.ide.setTitle(utf8ToGbk(a.rest));
    return true;
}

bool snapshot(Context& c, const Arguments& a) {
    if (!a.words.empty()) return false;
    settle(c);
    Snapshot taken = takeSnapshot(c.ide);
    c.out << (c.format == SnapshotFormat::Json ? renderJson(taken) : renderText(taken));
    return true;
}

// A relative path is taken against the current directory.
bool picture(Context& c, const Arguments& a) {
    if (a.rest.empty()) return false;
    settle(c);
    return writePictureFile(a.rest, c.errors);
}

bool notepad(Context& c, const Arguments& a) {
    if (a.words.empty()) return false;
    if (a.words[0] == "open" && a.words.size() <= 2 && !c.notepad) {
        bool modified = a.words.size() == 2;
        if (modified && a.words[1] != "modified") return false;
        c.notepad = openNotepad(std::string(modified ? "*" : "") + "TrvLog.txt - 记事本");
        return true;
    }
    if (a.words[0] == "close" && a.words.size() == 1 && c.notepad) {
        closeNotepad(c.notepad);
        c.notepad = nullptr;
        return true;
    }
    return false;
}

// host debug ...: the host's debugging runs.
bool hostDebug(Context& c, const Arguments& a) {
    const std::vector<std::string>& w = a.words;  // w[0] is "debug"
    long long code, address, processId = 0;
    if (w.size() >= 3 && w[1] == "start") {
        size_t line = a.rest.find_first_not_of(" \t", a.rest.find("start") + 5);
        c.ide.startDebugging(utf8ToGbk(a.rest.substr(line)));
        return true;
    }
    if (w.size() == 4 && w[1] == "exception" && number(w[2], code) && number(w[3], address) && code >= 0 &&
        code <= 0xFFFFFFFFLL && address >= 0 && address <= 0xFFFFFFFFLL)
        return c.ide.debugException(DWORD(code), DWORD(address));
    if (w.size() == 3 && w[1] == "event" && number(w[2], code)) return c.ide.debugEvent(DWORD(code));
    if (w.size() == 2 && w[1] == "other-process") return c.ide.debugOtherProcessException();
    if (w.size() == 2 && w[1] == "timeout") {
        c.ide.debugWaitTimesOut();
        return true;
    }
    if (w[1] == "stop" && (w.size() == 2 || (w.size() == 3 && number(w[2], processId) && processId > 0))) {
        c.ide.stopDebugging(DWORD(processId));
        return true;
    }
    return false;
}

// debuggee disasm od ADDRESS LENGTH | debuggee disasm be SYNTAX ADDRESS LENGTH:
// the program under debugging calls "TRV_反汇编_OD" or "TRV_反汇编_BE" of the
// plug-in with those arguments, on its own memory.
bool debuggee(Context& c, const Arguments& a) {
    const std::vector<std::string>& w = a.words;
    if (w.size() < 2 || w[0] != "disasm" || (w[1] != "od" && w[1] != "be")) return false;
    const bool olly = w[1] == "od";
    if (w.size() != (olly ? 4u : 5u)) return false;
    std::vector<INT> arguments;
    for (size_t i = 2; i < w.size(); ++i) {
        long long value;
        if (!number(w[i], value) || value < -0x80000000LL || value > 0xFFFFFFFFLL) return false;
        arguments.push_back(INT(DWORD(value)));
    }
    const SimIde::DebugRun& run = c.ide.debugRun();
    if (!run.started || run.ended) return false;
    return callLibraryCommand(run.process.dwProcessId, runDirectory() + "\\lib\\Tarvolin.fne",
                              olly ? "TRV_反汇编_OD" : "TRV_反汇编_BE", arguments);
}

// A colour written R,G,B.
bool colour(const std::string& word, COLORREF& value) {
    int r, g, b;
    char end;
    if (std::sscanf(word.c_str(), "%d,%d,%d%c", &r, &g, &b, &end) != 3) return false;
    if (r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255) return false;
    value = RGB(r, g, b);
    return true;
}

// A host window: "main", "tip" (the tip window) or "page" (the active code
// page), or a control id of the main window, each followed by control ids
// of children, all joined by commas: "0xE81D,110,0".
HWND hostWindow(Context& c, const std::string& path) {
    std::vector<std::string> parts;
    std::istringstream split(path);
    for (std::string part; std::getline(split, part, ',');) parts.push_back(part);
    if (parts.empty()) return nullptr;
    HWND window = c.ide.mainWindow();
    size_t next = 1;
    if (parts[0] == "tip")
        window = c.ide.tipWindow();
    else if (parts[0] == "page")
        window = reinterpret_cast<HWND>(SendMessageA(c.ide.control({0xE900}), WM_MDIGETACTIVE, 0, 0));
    else if (parts[0] != "main")
        next = 0;
    for (size_t i = next; i < parts.size() && window; ++i) {
        long long id;
        if (!number(parts[i], id)) return nullptr;
        window = GetDlgItem(window, int(id));
    }
    return window;
}

// The line's text after its first `count` words.
std::string textAfterWords(const std::string& rest, size_t count) {
    size_t at = 0;
    for (size_t i = 0; i < count; ++i) {
        at = rest.find_first_not_of(" \t", at);
        at = rest.find_first_of(" \t", at);
        if (at == std::string::npos) return "";
    }
    at = rest.find_first_not_of(" \t", at);
    return at == std::string::npos ? "" : rest.substr(at);
}

// host page ...: the host opens, retitles, activates and closes its pages.
bool hostPage(Context& c, const Arguments& a) {
    std::string title = utf8ToGbk(textAfterWords(a.rest, 2));
    if (a.words.size() < 3) return false;
    const std::string& action = a.words[1];
    if (action == "open") return c.ide.openPage(title) != nullptr;
    if (action == "retitle") {
        size_t arrow = title.find(" => ");
        HWND page = arrow == std::string::npos ? nullptr : c.ide.pageTitled(title.substr(0, arrow));
        if (page) c.ide.retitlePage(page, title.substr(arrow + 4));
        return page != nullptr;
    }
    HWND page = c.ide.pageTitled(title);
    if (!page) return false;
    if (action == "activate")
        c.ide.activatePage(page);
    else if (action == "close")
        c.ide.closePage(page);
    else
        return false;
    return true;
}

// host paint WINDOW BACKGROUND COLOUR X Y TEXT
bool hostPaint(Context& c, const Arguments& a) {
    COLORREF background, text;
    long long x, y;
    if (a.words.size() < 7 || !colour(a.words[2], background) || !colour(a.words[3], text) ||
        !number(a.words[4], x) || !number(a.words[5], y))
        return false;
    HWND window = hostWindow(c, a.words[1]);
    return window && c.ide.paintText(window, background, text, int(x), int(y), utf8ToGbk(textAfterWords(a.rest, 6)));
}

// host bitmap N
bool hostBitmap(Context& c, const Arguments& a) {
    long long resource;
    if (a.words.size() != 2 || !number(a.words[1], resource)) return false;
    c.ide.loadBitmap(int(resource));
    return true;
}

// host create CLASS WIDTH HEIGHT [id N] [parent WINDOW]
bool hostCreate(Context& c, const Arguments& a) {
    long long width, height, id = 0;
    HWND parent = nullptr;
    if (a.words.size() < 4 || a.words.size() % 2 != 0 || !number(a.words[2], width) || !number(a.words[3], height))
        return false;
    for (size_t i = 4; i < a.words.size(); i += 2) {
        if (a.words[i] == "id" && number(a.words[i + 1], id)) continue;
        if (a.words[i] == "parent" && (parent = hostWindow(c, a.words[i + 1]))) continue;
        return false;
    }
    c.ide.createWindow(a.words[1], int(width), int(height), int(id), parent);
    return true;
}

// host scroll WINDOW [range MIN MAX] [page N] [pos N]
bool hostScroll(Context& c, const Arguments& a) {
    HWND bar = a.words.size() >= 2 ? hostWindow(c, a.words[1]) : nullptr;
    if (!bar) return false;
    UINT mask = 0;
    long long minimum = 0, maximum = 0, page = 0, position = 0;
    for (size_t i = 2; i < a.words.size();) {
        const std::string& what = a.words[i];
        if (what == "range" && i + 2 < a.words.size() && number(a.words[i + 1], minimum) &&
            number(a.words[i + 2], maximum)) {
            mask |= SIF_RANGE;
            i += 3;
        } else if (what == "page" && i + 1 < a.words.size() && number(a.words[i + 1], page) && page >= 0) {
            mask |= SIF_PAGE;
            i += 2;
        } else if (what == "pos" && i + 1 < a.words.size() && number(a.words[i + 1], position)) {
            mask |= SIF_POS;
            i += 2;
        } else {
            return false;
        }
    }
    if (!mask) return false;
    c.ide.setScrollInfo(bar, mask, int(minimum), int(maximum), UINT(page), int(position));
    return true;
}

// host output TEXT|clear, host help-tip TEXT: the host's output and help tip.
// A line of output ends with CR LF, as the host writes its lines.
bool hostOutput(Context& c, const Arguments& a) {
    std::string text = utf8ToGbk(textAfterWords(a.rest, 1));
    if (a.words[0] == "help-tip") {
        c.ide.showHelpTip(text);
        return true;
    }
    if (a.words.size() < 2) return false;
    if (a.words.size() == 2 && a.words[1] == "clear")
        c.ide.clearOutput();
    else
        c.ide.writeOutput(text + "\r\n");
    return true;
}

// host search 1|2 TEXT|clear
bool hostSearch(Context& c, const Arguments& a) {
    if (a.words.size() < 3 || (a.words[1] != "1" && a.words[1] != "2")) return false;
    int list = a.words[1] == "1" ? 1 : 2;
    if (a.words.size() == 3 && a.words[2] == "clear")
        c.ide.clearSearchList(list);
    else
        c.ide.addSearchLine(list, utf8ToGbk(textAfterWords(a.rest, 2)));
    return true;
}

// host watch insert TEXT | set ROW COLUMN TEXT | delete ROW | delete-key ROW | clear
bool hostWatch(Context& c, const Arguments& a) {
    const std::vector<std::string>& w = a.words;
    if (w.size() < 2) return false;
    long long row = -1, column = -1;
    bool rowGiven = w.size() >= 3 && number(w[2], row) && row >= 0 && size_t(row) < c.ide.watchRows().size();
    if (w[1] == "insert") {
        c.ide.insertWatchRow(utf8ToGbk(textAfterWords(a.rest, 2)));
    } else if (w[1] == "set" && rowGiven && w.size() >= 4 && number(w[3], column) && column >= 0 && column < 4) {
        c.ide.setWatchCell(int(row), int(column), utf8ToGbk(textAfterWords(a.rest, 4)));
    } else if (w[1] == "delete" && rowGiven && w.size() == 3) {
        c.ide.deleteWatchRow(int(row));
    } else if (w[1] == "delete-key" && rowGiven && w.size() == 3) {
        c.ide.pressDeleteOnWatchRow(int(row));
    } else if (w[1] == "clear" && w.size() == 2) {
        c.ide.clearWatchRows();
    } else {
        return false;
    }
    return true;
}

// host combo WINDOW add TEXT | select N | clear: the host fills and selects
// one of its combo boxes.
bool hostCombo(Context& c, const Arguments& a) {
    HWND combo = a.words.size() >= 3 ? hostWindow(c, a.words[1]) : nullptr;
    long long index;
    if (!combo) return false;
    if (a.words[2] == "add" && a.words.size() >= 4)
        return c.ide.addComboItem(combo, utf8ToGbk(textAfterWords(a.rest, 3))) >= 0;
    if (a.words[2] == "select" && a.words.size() == 4 && number(a.words[3], index) && index >= -1 && index <= INT_MAX) {
        c.ide.selectComboItem(combo, int(index));
        return true;
    }
    if (a.words[2] == "clear" && a.words.size() == 3) {
        c.ide.clearCombo(combo);
        return true;
    }
    return false;
}

// host component add NAME [EVENT ...] [| EVENT ...] | select NAME: the host
// adds a component with its groups of events, or selects one itself.
bool hostComponent(Context& c, const Arguments& a) {
    if (a.words.size() < 3) return false;
    std::string name = utf8ToGbk(a.words[2]);
    if (a.words[1] == "select" && a.words.size() == 3) return c.ide.selectComponent(name);
    if (a.words[1] != "add") return false;
    std::vector<std::vector<std::string>> groups;
    for (size_t i = 3; i < a.words.size(); ++i) {
        if (a.words[i] == "|" || groups.empty()) groups.emplace_back();
        if (a.words[i] != "|") groups.back().push_back(utf8ToGbk(a.words[i]));
    }
    for (auto& group : groups)
        if (group.empty()) return false;
    c.ide.addComponent(name, groups);
    return true;
}

// host tree WINDOW insert IMAGE [PARENT > ...] TEXT: the host inserts an item
// into one of its trees, under the item the texts before the last " > " lead to.
// host tree WINDOW delete|expand|collapse [PARENT > ...] TEXT: it deletes
// (with its children), expands or collapses the item the texts lead to.
// host tree WINDOW clear: it deletes all items (TVI_ROOT).
bool hostTree(Context& c, const Arguments& a) {
    HWND tree = a.words.size() >= 3 ? hostWindow(c, a.words[1]) : nullptr;
    if (!tree) return false;
    const std::string& action = a.words[2];
    if (action == "clear") return a.words.size() == 3 && c.ide.deleteTreeItem(tree, TVI_ROOT);
    long long image = 0;
    bool insert = action == "insert";
    if (insert && (a.words.size() < 5 || !number(a.words[3], image) || image < 0 || image > INT_MAX)) return false;
    if (!insert && (a.words.size() < 4 || (action != "delete" && action != "expand" && action != "collapse")))
        return false;
    std::vector<std::string> path;
    std::string rest = utf8ToGbk(textAfterWords(a.rest, insert ? 4 : 3));
    for (size_t at; (at = rest.find(" > ")) != std::string::npos; rest.erase(0, at + 3)) path.push_back(rest.substr(0, at));
    if (insert) return c.ide.insertTreeItem(tree, path, rest, int(image)) != nullptr;
    path.push_back(rest);
    HTREEITEM item = SimIde::treeItemAt(tree, path);
    if (!item) return false;
    return action == "delete" ? c.ide.deleteTreeItem(tree, item) : c.ide.expandTreeItem(tree, item, action == "expand");
}

// "host break frame TEXT", "host break variable CATEGORY | NAME | VALUE |
// TYPE" (for the last frame), "host break show", "host break resume".
bool hostBreak(Context& c, const Arguments& a) {
    const std::vector<std::string>& w = a.words;  // w[0] is "break"
    if (w.size() == 2 && w[1] == "show") {
        c.ide.showBreak(c.breakFrames);
        c.breakFrames.clear();
        return true;
    }
    if (w.size() == 2 && w[1] == "resume") {
        c.ide.resumeFromBreak();
        return true;
    }
    std::string text = utf8ToGbk(textAfterWords(a.rest, 2));
    if (w.size() >= 3 && w[1] == "frame") {
        c.breakFrames.push_back({text, {}});
        return true;
    }
    if (w.size() < 3 || w[1] != "variable" || c.breakFrames.empty()) return false;
    std::vector<std::string> fields;
    const std::string separator = " | ";
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + separator.size())
        fields.push_back(text.substr(start, at - start));
    fields.push_back(text.substr(start));
    const auto& categories = SimIde::variableCategories();
    auto category = std::find(categories.begin(), categories.end(), fields[0]);
    if (fields.size() != 4 || category == categories.end()) return false;
    c.breakFrames.back().variables.push_back({int(category - categories.begin()), fields[1], fields[2], fields[3]});
    return true;
}

// host library IMAGE [PARENT > ...] TEXT [= HELP]: the host inserts an item
// into its support-library tree, with the help text it shows when the item
// is selected there.
bool hostLibrary(Context& c, const Arguments& a) {
    long long image;
    if (a.words.size() < 3 || !number(a.words[1], image) || image < 0 || image > INT_MAX) return false;
    std::string rest = utf8ToGbk(textAfterWords(a.rest, 2)), help;
    if (size_t at = rest.find(" = "); at != std::string::npos) {
        help = rest.substr(at + 3);
        rest.erase(at);
    }
    std::vector<std::string> path;
    for (size_t at; (at = rest.find(" > ")) != std::string::npos; rest.erase(0, at + 3)) path.push_back(rest.substr(0, at));
    return c.ide.insertLibraryItem(path, rest, int(image), help) != nullptr;
}

// host components build | destroy INDEX: the host makes its component box
// (its group buttons, then the tree of group 0), or destroys a group button.
bool hostComponents(Context& c, const Arguments& a) {
    long long index;
    if (a.words.size() == 2 && a.words[1] == "build") {
        c.ide.buildComponentBox();
        return true;
    }
    return a.words.size() == 3 && a.words[1] == "destroy" && number(a.words[2], index) && index >= 0 &&
           c.ide.destroyComponentButton(size_t(index));
}

// host start-page open LOAD-MS [no-browser] [LINK ...] | browser: the host
// opens its start page (hyperlinks 新建 打开... 最近 清空 unless named), with
// or without its browser yet, or makes the browser of the open one.
// host callers N: N threads of the IDE call the functions the plug-in hooks
// all the time; host callers stop: they stop, and one that got a wrong
// answer stops the scenario, naming the function.
bool hostCallers(Context& c, const Arguments& a) {
    BusyCallers& callers = c.ide.busyCallers();
    if (a.words.size() == 2 && a.words[1] == "stop") {
        int stopped = callers.running();
        if (stopped == 0) return false;
        BusyCallers::Found found = callers.stop();
        c.lastingThreads -= stopped;
        if (found.wrong == 0) return true;
        c.errors << "host callers: " << found.firstWrong << " answered wrongly in " << found.wrong << " of "
                 << found.rounds << " rounds\n";
        return false;
    }
    long long count;
    if (a.words.size() != 2 || !number(a.words[1], count) || count < 1 || count > 64) return false;
    if (!callers.start(int(count))) return false;
    c.lastingThreads += int(count);
    return true;
}

bool hostStartPage(Context& c, const Arguments& a) {
    const std::vector<std::string>& w = a.words;
    if (w.size() == 2 && w[1] == "browser") return c.ide.makeStartPageBrowser();
    long long loadMs;
    if (w.size() < 3 || w[1] != "open" || !number(w[2], loadMs) || loadMs < 0 || loadMs > INT_MAX) return false;
    size_t next = 3;
    bool withBrowser = !(w.size() > next && w[next] == "no-browser");
    if (!withBrowser) ++next;
    std::vector<std::string> links;
    for (; next < w.size(); ++next) links.push_back(utf8ToGbk(w[next]));
    if (links.empty())
        for (const char* link : {"新建", "打开...", "最近", "清空"}) links.push_back(link);
    return c.ide.openStartPage(int(loadMs), withBrowser, links) != nullptr;
}

bool host(Context& c, const Arguments& a) {
    if (a.words.size() >= 2 && a.words[0] == "break") return hostBreak(c, a);
    if (a.words.size() >= 2 && a.words[0] == "debug") return hostDebug(c, a);
    if (a.words.size() >= 3 && a.words[0] == "page") return hostPage(c, a);
    if (a.words.size() == 2 && a.words[0] == "switch-bar" && (a.words[1] == "show" || a.words[1] == "hide")) {
        c.ide.showSwitchBar(a.words[1] == "show");
        return true;
    }
    if (a.words.size() == 2 && a.words[0] == "output-tab") return c.ide.selectOutputTab(utf8ToGbk(a.words[1]));
    if (a.words.size() == 1 && a.words[0] == "completion-popup") return c.ide.openCompletionPopup() != nullptr;
    if (a.words.size() == 1 && a.words[0] == "second-ide") return openSecondIde() != nullptr;
    if (a.words.size() >= 2 && a.words[0] == "save") return c.ide.saveProject(utf8ToGbk(textAfterWords(a.rest, 1)));
    const std::pair<const char*, Command> actions[] = {
        {"output", hostOutput}, {"help-tip", hostOutput}, {"search", hostSearch}, {"watch", hostWatch},
        {"paint", hostPaint},   {"bitmap", hostBitmap},   {"create", hostCreate}, {"scroll", hostScroll},
        {"combo", hostCombo},   {"tree", hostTree},       {"component", hostComponent},
        {"library", hostLibrary}, {"components", hostComponents}, {"start-page", hostStartPage},
        {"callers", hostCallers}};
    for (auto& [name, run] : actions)
        if (!a.words.empty() && a.words[0] == name) return run(c, a);
    long long index;
    if (a.words.size() == 2 && a.words[0] == "sys-colour" && number(a.words[1], index) && index >= 0 && index < 64) {
        c.ide.askSysColour(int(index));
        return true;
    }
    if (a.words.size() == 2 && a.words[0] == "client-rect") {
        HWND window = hostWindow(c, a.words[1]);
        if (window) c.ide.askClientRect(window, a.words[1]);
        return window != nullptr;
    }
    if (a.words.size() != 1) return false;
    if (a.words[0] == "blackmoon")
        return c.ide.loadBlackMoon();
    if (a.words[0] == "no-main-window")
        c.ide.setMainWindowAvailable(false);
    else if (a.words[0] == "main-window")
        c.ide.setMainWindowAvailable(true);
    else
        return false;
    return true;
}

// open-file choose PATH | cancel: how the user answers the open-file dialogs
// from now on: choosing the file PATH (the rest of the line), or cancelling.
bool openFile(Context&, const Arguments& a) {
    if (a.words.size() == 1 && a.words[0] == "cancel") {
        answerOpenFileDialogs(false, "");
        return true;
    }
    if (a.words.size() < 2 || a.words[0] != "choose") return false;
    answerOpenFileDialogs(true, utf8ToGbk(textAfterWords(a.rest, 1)));
    return true;
}

bool wait(Context&, const Arguments& a) {
    long long milliseconds;
    if (a.words.size() != 1 || !number(a.words[0], milliseconds) || milliseconds < 0) return false;
    pumpMessages(DWORD(milliseconds));
    return true;
}

// The button with the tooltip `tooltip` (GBK) on any tool bar (the frame's
// and the panes'), or 0.
HELE toolButton(const std::string& tooltip) {
    WString wanted = gbkToUtf16(tooltip);
    for (auto& [handle, object] : xc::toolkit().objects)
        if (object->type == XC_TOOLBAR)
            for (HELE child : static_cast<xc::Element*>(object.get())->children)
                if (xc::elementOf(child)->tooltip == wanted) return child;
    return nullptr;
}

HELE linkerCombo() {
    if (auto* e = xc::elementOf(xc::elementNamed(ascii("winToolBar0"))))
        for (HELE child : e->children)
            if (xc::elementOf(child)->type == XC_COMBOBOX) return child;
    return nullptr;
}

HELE paneNamed(const std::string& caption) {
    WString wanted = gbkToUtf16(caption);
    for (auto& [handle, object] : xc::toolkit().objects)
        if (object->type == XC_PANE && static_cast<xc::Pane*>(object.get())->text == wanted) return object->handle;
    return nullptr;
}

bool click(Context&, const Arguments& a) {
    HELE button = toolButton(utf8ToGbk(a.rest));
    if (!button) return false;
    xc::userClick(button);
    return true;
}

bool hover(Context&, const Arguments& a) {
    HELE element = a.rest == "linker" ? linkerCombo() : toolButton(utf8ToGbk(a.rest));
    if (!element) return false;
    xc::userHover(element, true);
    xc::userHover(element, false);
    return true;
}

bool linker(Context&, const Arguments& a) {
    HELE combo = linkerCombo();
    if (!combo || a.words.size() != 2 || a.words[0] != "pick") return false;
    std::vector<WString> names = static_cast<xc::ComboBox*>(xc::elementOf(combo))->column(0);
    WString wanted = gbkToUtf16(utf8ToGbk(a.words[1]));
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == wanted) {
            xc::userPickComboItem(combo, int(i));
            return true;
        }
    return false;
}

// combo open|close|enter|leave NAME | pick NAME TEXT: the user on one of the
// frame's selector combo boxes (navMainComboBox, navVoidComboBox,
// CtrlComboBox, CtrlEventComboBox): opens or closes its list, moves the
// pointer onto it or off it, or opens its list and picks the item one of
// whose texts is TEXT.
bool combo(Context&, const Arguments& a) {
    if (a.words.size() < 2) return false;
    HELE element = xc::elementNamed(ascii(a.words[1].c_str()));
    auto* c = xc::elementAs<xc::ComboBox>(element, XC_COMBOBOX);
    const std::string& action = a.words[0];
    if (!c) return false;
    if (a.words.size() == 2 && (action == "enter" || action == "leave")) {
        xc::userHover(element, action == "enter");
        return true;
    }
    if (a.words.size() == 2 && action == "open") return xc::userOpenComboList(element);
    if (a.words.size() == 2 && action == "close") return xc::userCloseComboList(element);
    if (action == "type") return xc::userTypeText(element, gbkToUtf16(utf8ToGbk(textAfterWords(a.rest, 2))));
    if (action != "pick" || a.words.size() < 3) return false;
    if (!c->dropped) xc::userOpenComboList(element);  // the list as it drops down holds the items
    WString wanted = gbkToUtf16(utf8ToGbk(textAfterWords(a.rest, 2)));
    for (size_t i = 0; i < c->items.size(); ++i)
        for (auto& [column, text] : c->items[i].texts)
            if (text == wanted) {
                xc::userPickComboItem(element, int(i));
                return true;
            }
    xc::userCloseComboList(element);
    return false;
}

bool pane(Context&, const Arguments& a) {
    if (a.words.size() != 2) return false;
    HELE found = paneNamed(utf8ToGbk(a.words[1]));
    auto* p = static_cast<xc::Pane*>(xc::elementOf(found));
    if (!p) return false;
    if (a.words[0] == "float") return xc::userFloatPane(found) != nullptr;
    if (a.words[0] == "close" && p->floatingWindow) {
        xc::userCloseWindow(p->floatingWindow);
        return true;
    }
    if (a.words[0] == "tab" && (xc::groupOf(found) || (p->locked && !p->floatingWindow))) {
        xc::userSelectPaneTab(found);
        return true;
    }
    if (a.words[0] == "lock" && (xc::groupOf(found) || p->locked)) {
        xc::userClick(p->captionButtons[1]);
        return true;
    }
    if (a.words[0] == "focus") {
        xc::userFocusPane(found);
        return true;
    }
    return false;
}

// tab select|close|hover|leave|hover-close|leave-close LABEL: the user on the code page tab bar.
bool tab(Context&, const Arguments& a) {
    auto* bar = dynamic_cast<xc::TabBar*>(xc::elementOf(xc::elementNamed(ascii("codePageTab"))));
    if (!bar || a.words.size() < 2) return false;
    WString wanted = gbkToUtf16(utf8ToGbk(textAfterWords(a.rest, 1)));
    HELE label = nullptr;
    for (HELE candidate : bar->labels())
        if (xc::elementOf(candidate)->text == wanted) label = candidate;
    xc::Element* e = xc::elementOf(label);
    HELE close = e && !e->children.empty() ? e->children[0] : nullptr;
    const std::string& action = a.words[0];
    if (!label) return false;
    if (action == "select") {
        xc::userClick(label);
    } else if (action == "close" && close) {
        xc::userHover(label, true);  // the pointer reaches the close button over its label
        xc::userClick(close);
    } else if ((action == "hover" || action == "leave")) {
        xc::userHover(label, action == "hover");
    } else if ((action == "hover-close" || action == "leave-close") && close) {
        xc::userHover(close, action == "hover-close");
    } else {
        return false;
    }
    return true;
}

// scrollbar v|h drag POSITION... | up | down | track POSITION: the user on a
// code scroll bar: drags its slider through the positions, clicks its up
// (left) or down (right) button, or presses on its track at a position.
bool scrollbar(Context&, const Arguments& a) {
    if (a.words.size() < 2 || (a.words[0] != "v" && a.words[0] != "h")) return false;
    HELE bar = xc::elementNamed(ascii(a.words[0] == "v" ? "codeScrollBarV" : "codeScrollBarH"));
    auto* b = xc::elementAs<xc::ScrollBar>(bar, XC_SCROLLBAR);
    const std::string& action = a.words[1];
    std::vector<int> positions;
    for (size_t i = 2; i < a.words.size(); ++i) {
        long long position;
        if (!number(a.words[i], position) || position < INT_MIN || position > INT_MAX) return false;
        positions.push_back(int(position));
    }
    if (!b) return false;
    if ((action == "up" || action == "down") && positions.empty()) {
        xc::userClick(action == "up" ? b->up : b->down);
        return true;
    }
    if (action == "drag" && !positions.empty()) {
        xc::userDragSlider(bar, positions);
        return true;
    }
    if (action == "track" && positions.size() == 1) {
        xc::userPressTrack(bar, positions[0]);
        return true;
    }
    return false;
}

// watch select ROW: the user clicks a row of the watch pane's list.
bool watch(Context&, const Arguments& a) {
    long long row;
    if (a.words.size() != 2 || a.words[0] != "select" || !number(a.words[1], row) || row < 0 || row > INT_MAX)
        return false;
    HELE list = xc::elementNamed(ascii("variableList"));
    return xc::elementAs<xc::List>(list, XC_LIST) && xc::userSelectListRow(list, int(row));
}

// The number of an entry of the open menu named by its number, its whole
// label or the label's text before the padding that leads to its shortcut; 0: none.
int menuEntryNumbered(const xc::Menu& open, const Arguments& a) {
    long long id;
    if (a.words.size() == 2 && number(a.words[1], id)) return id > 0 && id <= INT_MAX ? int(id) : 0;
    WString wanted = gbkToUtf16(utf8ToGbk(textAfterWords(a.rest, 1)));
    for (const xc::Menu::Item& item : open.items)
        if (item.id && (item.text == wanted || item.text.substr(0, item.text.find(ascii("  "))) == wanted)) return item.id;
    return 0;
}

// The item of a tree view that its shown texts (column 1), joined by " > ",
// lead to from the top items; 0 when there is none.
int treeViewItemAt(const xc::Tree& view, std::string path) {
    path += " > ";
    int item = 0;
    for (size_t at; (at = path.find(" > ")) != std::string::npos; path.erase(0, at + 3)) {
        WString text = gbkToUtf16(utf8ToGbk(path.substr(0, at)));
        int found = 0;
        for (int child : view.childrenOf(item))
            if (view.items.at(child).values.size() > 1 && view.items.at(child).values[1].text == text) found = child;
        if (!(item = found)) return 0;
    }
    return item;
}

// project select|open|toggle|menu TEXT [> TEXT ...]: the user clicks,
// double-clicks, clicks the expand button of or right-clicks the project
// tree view's item that the shown texts lead to from its top items.
// project pick ENTRY | dismiss: the user picks an entry of the open context
// menu by its number or text, or closes it without a pick.
bool project(Context&, const Arguments& a) {
    HELE tree = xc::elementNamed(ascii("ProjectTree"));
    auto* view = xc::elementAs<xc::Tree>(tree, XC_TREE);
    if (!view || a.words.empty()) return false;
    xc::Menu* open = xc::openMenuOf(tree);
    if (a.words[0] == "dismiss" && a.words.size() == 1 && open) {
        xc::userCloseMenus(tree);
        return true;
    }
    if (a.words[0] == "pick") return open && a.words.size() >= 2 && xc::userSelectMenuItem(tree, menuEntryNumbered(*open, a));
    if (a.words.size() < 2 || view->columns.size() < 2) return false;
    int item = treeViewItemAt(*view, textAfterWords(a.rest, 1));
    if (!item) return false;
    if (a.words[0] == "select") return xc::userSelectTreeItem(tree, item);
    if (a.words[0] == "open") return xc::userDoubleClickTreeItem(tree, item);
    if (a.words[0] == "toggle") return xc::userToggleTreeItem(tree, item);
    if (a.words[0] == "menu") return xc::userRightClickTreeItem(tree, item);
    return false;
}

// library select TEXT [> TEXT ...] | child INDEX: the user clicks the library
// tree view's item that the shown texts lead to from its top items, or an
// item of the child list.
bool library(Context&, const Arguments& a) {
    HELE tree = xc::elementNamed(ascii("eLibsTree"));
    auto* view = xc::elementAs<xc::Tree>(tree, XC_TREE);
    if (!view || a.words.size() < 2) return false;
    long long index;
    if (a.words[0] == "child" && a.words.size() == 2 && number(a.words[1], index) && index >= 0 && index <= INT_MAX)
        return xc::userSelectListBoxItem(xc::elementNamed(ascii("eLibsListBox")), int(index));
    if (a.words[0] != "select") return false;
    int item = treeViewItemAt(*view, textAfterWords(a.rest, 1));
    if (!item) return false;
    return xc::userSelectTreeItem(tree, item);
}

// components toggle GROUP | select GROUP ITEM: the user clicks a group's
// header in the component box pane, or a component of a group.
bool components(Context&, const Arguments& a) {
    HELE view = xc::elementNamed(ascii("ControlListView"));
    long long group, item;
    if (a.words.size() < 2 || !number(a.words[1], group) || group < 0 || group > INT_MAX) return false;
    if (a.words[0] == "toggle" && a.words.size() == 2) return xc::userToggleListViewGroup(view, int(group));
    return a.words[0] == "select" && a.words.size() == 3 && number(a.words[2], item) && item >= 0 && item <= INT_MAX &&
           xc::userSelectListViewItem(view, int(group), int(item));
}

bool frame(Context&, const Arguments& a) {
    HWND hwnd = pluginFrameWindow();
    HWINDOW window = nullptr;
    for (auto& [handle, object] : xc::toolkit().objects)
        if (auto* w = xc::windowOf(object->handle); w && w->hwnd == hwnd) window = object->handle;
    if (!window || a.words.empty()) return false;
    if (a.words[0] == "close-box") {
        xc::userCloseWindow(window);
        return true;
    }
    if (a.words[0] == "close-button") {
        xc::userClick(xc::elementNamed(ascii("winClose")));
        return true;
    }
    if (a.words[0] == "project-button") {
        xc::userClick(xc::elementNamed(ascii("proJectNameBtn")));
        return true;
    }
    if (a.words[0] == "resize" && a.words.size() == 3) {
        int width = std::atoi(a.words[1].c_str()), height = std::atoi(a.words[2].c_str());
        RECT place{};
        GetWindowRect(hwnd, &place);
        return width > 0 && height > 0 && MoveWindow(hwnd, place.left, place.top, width, height, TRUE);
    }
    return false;
}

// web loaded | web save TEXT | web key tab|VK: the web editor's page
// finishes loading; the page calls CallSaveFile with the rest of the line
// ("\n" stands for a line break); the user presses a key in the page (the
// key goes to the web editor's form through the UI thread's message loop).
bool web(Context&, const Arguments& a) {
    web::View* view = web::liveWebView();
    if (!view || a.words.empty()) return false;
    const std::string& action = a.words[0];
    if (action == "loaded" && a.words.size() == 1) {
        web::finishLoading(view->handle);
        return true;
    }
    if (action == "save" && a.words.size() >= 2) {
        std::string line = textAfterWords(a.rest, 1), text;
        for (size_t i = 0; i < line.size(); ++i) {
            bool lineBreak = line[i] == '\\' && i + 1 < line.size() && line[i + 1] == 'n';
            text += lineBreak ? '\n' : line[i];
            i += lineBreak;
        }
        return web::callBoundFunction("CallSaveFile", {gbkToUtf16(utf8ToGbk(text))}, nullptr);
    }
    if (action == "key" && a.words.size() == 2) {
        WPARAM key = a.words[1] == "tab" ? VK_TAB : WPARAM(std::strtoul(a.words[1].c_str(), nullptr, 0));
        if (!key || !PostMessageA(view->window, WM_KEYDOWN, key, 1)) return false;
        pumpMessages(50);
        return true;
    }
    return false;
}

// menu open TITLE | hover [TITLE] | point ENTRY | select ENTRY | close: the
// user on the frame's menu bar. `hover` moves the pointer onto a button (with
// no title: off the bar); `point` onto an entry of the open menu.
bool menu(Context&, const Arguments& a) {
    HELE bar = xc::elementNamed(ascii("winMainTopMenu"));
    auto* b = xc::elementAs<xc::MenuBar>(bar, XC_MENUBAR);
    if (!b || a.words.empty()) return false;
    const std::string& action = a.words[0];
    if (action == "close" && a.words.size() == 1 && b->openButton) {
        xc::userCloseMenus(bar);
        return true;
    }
    if (action == "hover" && a.words.size() == 1) {
        xc::userPointAtMenuButton(bar, -1);
        return true;
    }
    if (action == "open" || action == "hover") {
        WString title = gbkToUtf16(utf8ToGbk(textAfterWords(a.rest, 1)));
        for (size_t i = 0; i < b->children.size(); ++i) {
            if (xc::elementOf(b->children[i])->text != title) continue;
            if (action == "open") return xc::userOpenMenu(bar, int(i));
            xc::userPointAtMenuButton(bar, int(i));
            return true;
        }
        return false;
    }
    xc::Menu* open = xc::openMenuOf(bar);
    if (!open || a.words.size() < 2) return false;
    int entry = menuEntryNumbered(*open, a);
    if (action == "point") return xc::userPointAtMenuItem(bar, entry);
    if (action == "select") return xc::userSelectMenuItem(bar, entry);
    return false;
}

// "stack choose N": the user clicks frame N (from 0) of the call stack pane;
// then the IDE takes what the plug-in posted it.
bool stack(Context&, const Arguments& a) {
    long long index;
    if (a.words.size() != 2 || a.words[0] != "choose" || !number(a.words[1], index)) return false;
    if (!xc::userSelectListBoxItem(xc::elementNamed(ascii("stackListBox")), int(index))) return false;
    pumpMessages(0);
    return true;
}

const std::vector<std::pair<std::string, Command>>& commands() {
    static const std::vector<std::pair<std::string, Command>> table = {
        {"start", start}, {"notify", notify},   {"close", close}, {"title", title},
        {"snapshot", snapshot}, {"notepad", notepad}, {"host", host},   {"wait", wait},
        {"click", click},       {"hover", hover},     {"linker", linker}, {"pane", pane},
        {"frame", frame}, {"tab", tab}, {"watch", watch}, {"menu", menu}, {"project", project},
        {"picture", picture}, {"scrollbar", scrollbar}, {"combo", combo}, {"stack", stack}, {"library", library},
        {"components", components}, {"open-file", openFile}, {"web", web}, {"debuggee", debuggee},
    };
    return table;
}

Arguments split(const std::string& line, size_t from) {
    Arguments a;
    size_t begin = line.find_first_not_of(" \t", from);
    a.rest = begin == std::string::npos ? std::string() : line.substr(begin);
    std::istringstream words(a.rest);
    for (std::string word; words >> word;) a.words.push_back(word);
    return a;
}

}  // namespace

bool writePictureFile(const std::string& path, std::ostream& errors) {
    std::string error = "this build draws no pictures";
#if defined(TRV_PICTURE)
    if (writePicture(path, error)) return true;
#endif
    errors << "tarvolin-sim: " << error << "\n";
    return false;
}

int playScenario(SimIde& ide, const std::string& scenarioUtf8, SnapshotFormat format, std::ostream& out,
                 std::ostream& errors) {
    Context context{ide, format, out, errors, nullptr, 0, {}};
    std::istringstream lines(scenarioUtf8);
    int lineNumber = 0;
    int result = 0;
    for (std::string line; std::getline(lines, line);) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        size_t nameEnd = line.find_first_of(" \t", first);
        std::string name = line.substr(first, nameEnd == std::string::npos ? std::string::npos : nameEnd - first);
        const Command* command = nullptr;
        for (auto& [known, run] : commands())
            if (known == name) command = &run;
        if (!command || !(*command)(context, split(line, nameEnd == std::string::npos ? line.size() : nameEnd))) {
            errors << "scenario line " << lineNumber << ": cannot play \"" << line << "\"\n";
            result = 2;
            break;
        }
    }
    if (result == 0) settle(context);  // a picture drawn after the scenario sees the walk's result
    if (context.notepad) closeNotepad(context.notepad);
    return result;
}

}  // namespace trvsim
