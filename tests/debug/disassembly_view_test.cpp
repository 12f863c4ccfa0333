// The pane "反汇编显示": its list, the rows a listing gives, how the list is
// drawn, the listing arriving as message 89963 at the host main window, and
// the whole road from a command in this process to the view.
#include "debug/disassembly_view.h"

#include <cstring>
#include <filesystem>

#include "../../fuzz/disassembly_case.h"
#include "debug/disassembly_commands.h"
#include "host/carried_files.h"
#include "library_command.h"
#include "panes/host_interception.h"
#include "second_ide.h"
#include "snapshot.h"
#include "support/shell_test.h"

using namespace trvsim;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Payloads of message 89963 that reached a window, copied when they arrived.
std::vector<std::string> payloadsSeen;
WNDPROC previousProc = nullptr;

LRESULT CALLBACK recordPayloads(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == disasmTextMessage)
        payloadsSeen.emplace_back(reinterpret_cast<const char*>(wParam), size_t(lParam));
    return previousProc ? CallWindowProcA(previousProc, window, message, wParam, lParam) : 0;
}

std::string payloadFrom(DWORD sender, const std::string& text) {
    return std::string(reinterpret_cast<const char*>(&sender), sizeof sender) + text;
}

class DisassemblyViewTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        payloadsSeen.clear();
        previousProc = nullptr;
    }
    static xc::List* view() { return dynamic_cast<xc::List*>(named(u"disassemblyList")); }
    static Rows viewRows() {
        Rows rows;
        for (const auto& row : view()->rows) {
            rows.emplace_back();
            for (const std::u16string& cell : row) rows.back().push_back(utf16ToGbk(cell));
        }
        return rows;
    }
    LRESULT sendToHost(const void* block, LPARAM length) {
        return SendMessageA(ide->mainWindow(), disasmTextMessage, reinterpret_cast<WPARAM>(block), length);
    }
};

}  // namespace

TEST_F(DisassemblyViewTest, ListHasItsThreeColumnsAndSizes) {
    xc::List* list = view();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->columns.size(), 3u);
    const std::pair<const char*, int> columns[] = {{"地址", 80}, {"机器代码", 200}, {"汇编代码", 260}};
    for (size_t c = 0; c < 3; ++c) {
        EXPECT_EQ(utf16ToGbk(list->columns[c].text), columns[c].first);
        EXPECT_EQ(list->columns[c].width, columns[c].second);
    }
    EXPECT_EQ(list->rowSpace, 0);
    EXPECT_EQ(list->headerHeight, 20);
    EXPECT_EQ(list->itemHeight, 18);
    EXPECT_EQ(list->selectedItemHeight, 18);
}

TEST_F(DisassemblyViewTest, ListingLinesBecomeRows) {
    struct Case {
        const char* name;
        std::string listing;
        Rows rows;
    };
    const Case cases[] = {
        {"parts trimmed, the instruction lower-cased, the others as they stand; the listing's last CR dropped",
         "401000 | 8B FF                    | MOV EDI,EDI\r\n401002 | 55 | PUSH EBP\r",
         {{"401000", "8B FF", "mov edi,edi"}, {"401002", "55", "push ebp"}}},
        {"a line with a fourth part is skipped, and one with two",
         "1 | 2 | OR A|B\r\n3 | 4\r\n5 | 6 | NOP", {{"5", "6", "nop"}}},
        {"a GBK character keeps both its bytes", "1 | 2 | CALL 癆X", {{"1", "2", "call 癆x"}}},
        {"a byte that begins no GBK character leaves the next letter to be lower-cased", "1 | 2 | \x80X",
         {{"1", "2", "\x80x"}}},
        {"an empty listing leaves an empty list", "", {}},
        {"a zero byte ends the listing", std::string("1 | 2 | 3\r\n4 | 5 \0| 6\r\n7 | 8 | 9", 32), {{"1", "2", "3"}}},
    };
    for (const Case& c : cases) {
        showDisassembly(c.listing);
        EXPECT_EQ(viewRows(), c.rows) << c.name;
    }
    // Every cell carries its background colour.
    showDisassembly("1 | 2 | 3");
    EXPECT_EQ(XList_GetItemData(xc::elementNamed(u"disassemblyList"), 0, 0), INT_PTR(RGB(45, 45, 48)));
    EXPECT_EQ(XList_GetItemData(xc::elementNamed(u"disassemblyList"), 0, 1), INT_PTR(RGB(45, 45, 48)));
    EXPECT_EQ(XList_GetItemData(xc::elementNamed(u"disassemblyList"), 0, 2), INT_PTR(RGB(37, 37, 38)));
}

// Header items 0 and 1 are filled by the plug-in, item 2 by the toolkit; each
// cell is filled with its item data, and the row's texts are light.
TEST_F(DisassemblyViewTest, DrawingPaintsTheDarkLook) {
    showDisassembly("401000 | 8B FF | MOV EDI,EDI");
    XEle_RedrawEle(xc::elementNamed(u"disassemblyList"), TRUE);
    xc::List* list = view();
    ASSERT_EQ(list->headerDrawn.size(), 3u);
    const RECT headerRects[] = {{0, 0, 80, 20}, {80, 0, 280, 20}};
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(list->headerDrawn[i].size(), 1u);
        EXPECT_EQ(list->headerDrawn[i][0].colour, RGB(45, 45, 48));
        EXPECT_EQ(list->headerDrawn[i][0].points[0].x, headerRects[i].left);
        EXPECT_EQ(list->headerDrawn[i][0].points[1].x, headerRects[i].right);
        EXPECT_EQ(list->headerDrawn[i][0].points[1].y, headerRects[i].bottom);
    }
    EXPECT_TRUE(list->headerDrawn[2].empty());
    const std::vector<xc::Drawn>& cells = list->shown.at(0).drawn;  // one fill per cell, in column order
    ASSERT_EQ(cells.size(), 3u);
    const COLORREF backgrounds[] = {RGB(45, 45, 48), RGB(45, 45, 48), RGB(37, 37, 38)};
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(cells[size_t(c)].colour, backgrounds[c]);
        auto* shape = xc::elementOf(XList_GetTemplateObject(xc::elementNamed(u"disassemblyList"), 0, c, c + 1));
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->textColour, RGB(240, 240, 240));
    }
}

// The message is taken only from the program under debugging, with a block
// this process can read whole and of a sane length; it once copied the
// block before any check, so that any process could crash the IDE.
TEST_F(DisassemblyViewTest, ForgedListingsChangeNothing) {
    showDisassembly("A | B | C");
    std::string early = payloadFrom(0x3A98, "1 | 2 | NOP");
    sendToHost(early.data(), LPARAM(early.size()));  // nothing is debugged yet
    EXPECT_EQ(viewRows(), (Rows{{"A", "B", "c"}}));
    mapFolder("C:\\x", folder + "/x");  // where the host compiles to
    ASSERT_TRUE(ide->startDebugging("C:\\x\\a.TMP"));
    const DWORD debuggee = ide->debugRun().process.dwProcessId;
    std::string good = payloadFrom(debuggee, "1 | 2 | NOP");
    auto* noAccess = static_cast<char*>(VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    std::memcpy(noAccess, good.data(), good.size());
    DWORD old = 0;
    VirtualProtect(noAccess, 4096, PAGE_NOACCESS, &old);
    std::string other = payloadFrom(debuggee + 4, "1 | 2 | NOP");
    struct Case {
        const char* name;
        const void* block;
        LPARAM length;
    };
    const Case cases[] = {
        {"another process sent it", other.data(), LPARAM(other.size())},
        {"shorter than the sender's id", good.data(), 3},
        {"a negative length", good.data(), -1},
        {"longer than any listing", good.data(), LPARAM(longestDisassemblyPayload + 1)},
        {"a block that cannot be read", noAccess, LPARAM(good.size())},
        {"no block at all", nullptr, LPARAM(good.size())},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sendToHost(c.block, c.length), 0) << c.name;
        EXPECT_EQ(viewRows(), (Rows{{"A", "B", "c"}})) << c.name;
    }
    sendToHost(good.data(), LPARAM(good.size()));
    EXPECT_EQ(viewRows(), (Rows{{"1", "2", "nop"}}));
    VirtualFree(noAccess, 0, MEM_RELEASE);
}

// Every top-level "Tarvolin" window with an "ENewFrame" child gets the same
// payload in a block of its own, released after the message.
TEST_F(DisassemblyViewTest, ListingGoesToEveryIde) {
    previousProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(ide->mainWindow(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&recordPayloads)));
    HWND secondFrame = CreateWindowExA(0, "Tarvolin", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                                       nullptr, nullptr);
    HWND secondIde = CreateWindowExA(0, "ENewFrame", "", WS_CHILD, 0, 0, 100, 100, secondFrame, nullptr, nullptr,
                                     nullptr);
    HWND notAnIde = CreateWindowExA(0, "Tarvolin", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                                    nullptr, nullptr);
    CreateWindowExA(0, "Static", "", WS_CHILD, 0, 0, 10, 10, notAnIde, nullptr, nullptr, nullptr);
    SetWindowLongPtrA(secondIde, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&recordPayloads));

    sendListingToIdes("1 | 2 | NOP\r");
    std::string expected = payloadFrom(GetCurrentProcessId(), "1 | 2 | NOP\r");
    EXPECT_EQ(payloadsSeen, (std::vector<std::string>{expected, expected}));
    DestroyWindow(secondFrame);
    DestroyWindow(notAnIde);
}

// A command called in the program under debugging fills the view with the
// listing of real code; the same call from another process does not.
TEST_F(DisassemblyViewTest, CommandsFillTheView) {
    static const unsigned char code[] = {0x55, 0x8B, 0xEC, 0xC3};  // push ebp; mov ebp,esp; ret
    mapFolder("C:\\x", folder + "/x");  // where the host compiles to
    ASSERT_TRUE(ide->startDebugging("C:\\x\\a.TMP"));
    const DWORD debuggee = ide->debugRun().process.dwProcessId;
    auto address = reinterpret_cast<UINT_PTR>(code);
    auto hex = [&](size_t offset) {
        char text[32];
        std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(address + offset));
        return std::string(text);
    };
    struct Case {
        const char* name;
        void(WINAPI* command)(void*, INT, void*);
        std::vector<INT_PTR> arguments;
        Rows rows;
        bool fromDebuggee = true;
    };
    const Case cases[] = {
        {"olly", &disassembleWithOlly, {INT_PTR(address), 4},
         {{hex(0), "55", "push ebp"}, {hex(1), "8BEC", "mov ebp,esp"}, {hex(3), "C3", "ret"}}},
        {"BeaEngine in AT&T", &disassembleWithBeaEngine, {1024, INT_PTR(address), 3},
         {{hex(0), "55", "pushl %ebp"}, {hex(1), "8B EC", "movl %esp, %ebp"}}},
        {"a length of 0 leaves the last listing", &disassembleWithOlly, {INT_PTR(address), 0},
         {{hex(0), "55", "pushl %ebp"}, {hex(1), "8B EC", "movl %esp, %ebp"}}},
        {"another process than the debugged one", &disassembleWithOlly, {INT_PTR(address), 1},
         {{hex(0), "55", "pushl %ebp"}, {hex(1), "8B EC", "movl %esp, %ebp"}},
         false},
    };
    for (const Case& c : cases) {
        std::vector<char> slots(12 * c.arguments.size());
        for (size_t i = 0; i < c.arguments.size(); ++i)
            std::memcpy(slots.data() + 12 * i, &c.arguments[i], sizeof(INT_PTR));
        DWORD caller = c.fromDebuggee ? debuggee : debuggee + 4;
        runInProcess(caller, [&] { c.command(nullptr, INT(c.arguments.size()), slots.data()); });
        EXPECT_EQ(viewRows(), c.rows) << c.name;
    }
    EXPECT_TRUE(hostFileExists(folder + "/x/BeaEngine.dll"));  // beside the program
    std::string snapshot = renderText(takeSnapshot(*ide));
    EXPECT_NE(snapshot.find(hex(1) + " | 8B EC | movl %esp, %ebp"), std::string::npos);
}

// The program under debugging, a process of its own, calls a command through
// the plug-in's descriptor on its own code: the listing crosses into this
// IDE and into a second IDE of another process, the engine is written beside
// the program, and the trace log names each IDE's process.
TEST_F(DisassemblyViewTest, TheDebuggedProgramReachesEveryIde) {
    HWND notepad = openNotepad("TrvLog.txt - 记事本");
    HWND second = openSecondIde();
    mapFolder("C:\\x", folder + "/x");
    ASSERT_TRUE(ide->startDebugging("C:\\x\\a.TMP"));
    const DWORD debuggee = ide->debugRun().process.dwProcessId;
    const std::string plugin = "C:\\EIDE\\lib\\Tarvolin.fne";
    ASSERT_TRUE(callLibraryCommand(debuggee, plugin, "TRV_反汇编_BE", {7, INT(programCodeAddress + 8), 1}));
    const Rows rows = {{"2A000008", "C7 84 24 0 1 0 0 78 56 3", "mov dword [esp + 0x100], 0x12345678"}};
    EXPECT_EQ(viewRows(), rows);
    const std::string line = "2A000008 | C7 84 24 0 1 0 0 78 56 3 | mov dword [esp + 0x100], 0x12345678\r";
    EXPECT_EQ(secondIdeListings(second), "from process " + std::to_string(debuggee) + "\r\n" + line + "\r\n");
    EXPECT_TRUE(hostFileExists(folder + "/x/BeaEngine.dll"));
    std::string log(4096, '\0');
    log.resize(size_t(SendMessageA(GetWindow(notepad, GW_CHILD), WM_GETTEXT, log.size(), LPARAM(log.data()))));
    EXPECT_NE(log.find(" 进程标识:" + std::to_string(GetCurrentProcessId()) + "\r\n"), std::string::npos) << log;
    DWORD secondProcess = 0;
    GetWindowThreadProcessId(second, &secondProcess);
    EXPECT_NE(log.find(" 进程标识:" + std::to_string(secondProcess) + "\r\n"), std::string::npos) << log;
    // The walk ends where the program's memory can no longer be read.
    ASSERT_TRUE(callLibraryCommand(debuggee, plugin, "TRV_反汇编_OD", {INT(programCodeAddress + 0xFFC), 64}));
    EXPECT_EQ(viewRows(), (Rows{{"2A000FFC", "0000", "add byte ptr [eax],al"},
                                {"2A000FFE", "0000", "add byte ptr [eax],al"}}));
    // A program that is not running calls nothing.
    EXPECT_FALSE(callLibraryCommand(debuggee + 4, plugin, "TRV_反汇编_OD", {INT(programCodeAddress), 1}));
    closeNotepad(notepad);
}

// A block in another process's memory is no block of this IDE's, whatever
// its sender's id says.
TEST_F(DisassemblyViewTest, ABlockOfAnotherProcessChangesNothing) {
    showDisassembly("A | B | C");
    mapFolder("C:\\x", folder + "/x");
    ASSERT_TRUE(ide->startDebugging("C:\\x\\a.TMP"));
    const DWORD debuggee = ide->debugRun().process.dwProcessId;
    const std::string payload = payloadFrom(debuggee, "1 | 2 | NOP");
    runInProcess(debuggee, [&] {
        void* own = VirtualAlloc(nullptr, payload.size(), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        std::memcpy(own, payload.data(), payload.size());
        sendToHost(own, LPARAM(payload.size()));
        VirtualFree(own, 0, MEM_RELEASE);
    });
    EXPECT_EQ(viewRows(), (Rows{{"A", "B", "c"}}));
}

// The fuzz targets' seeds and the inputs they kept, replayed through the
// same cases: the list changes exactly for the messages to take, and holds
// one trimmed, lower-cased row per well-formed line.
TEST_F(DisassemblyViewTest, KeptFuzzInputsHold) {
    mapFolder("C:\\x", folder + "/x");
    ASSERT_TRUE(ide->startDebugging("C:\\x\\a.TMP"));
    const DWORD debuggee = ide->debugRun().process.dwProcessId;
    namespace fs = std::filesystem;
    const fs::path root = TRV_SOURCE_DIR;
    using Case = bool (*)(std::string_view, HWND, DWORD);
    const std::pair<const char*, Case> targets[] = {{"disassembly_view", &fuzzcase::runListingCase},
                                                    {"disassembly_message", &fuzzcase::runMessageCase}};
    int replayed = 0;
    for (auto [name, run] : targets)
        for (const fs::path& kept : {root / "tests" / "data" / "fuzz_regressions" / name, root / "fuzz" / "seeds" / name}) {
            if (!fs::exists(kept)) continue;
            for (const auto& file : fs::directory_iterator(kept)) {
                EXPECT_TRUE(run(readHostFile(file.path().string()), ide->mainWindow(), debuggee)) << file.path();
                ++replayed;
            }
        }
    EXPECT_GT(replayed, 0);
}
