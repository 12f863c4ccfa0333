// The disassembly commands: the listing's format, both walks over real x86
// code with the carried engines, the records handed to the engines, and the
// delivery to every IDE window.
#include "debug/disassembly_commands.h"

#include <cstring>

#include "host/carried_files.h"
#include "support/run_folder.h"

namespace {

// mov edi,edi; push ebp; mov ebp,esp; sub esp,8;
// mov dword ptr [esp+0x100],0x12345678 (11 bytes); mov eax,[ebx]; ret
const unsigned char code[] = {0x8B, 0xFF, 0x55, 0x8B, 0xEC, 0x83, 0xEC, 0x08, 0xC7, 0x84, 0x24,
                              0x00, 0x01, 0x00, 0x00, 0x78, 0x56, 0x34, 0x12, 0x8B, 0x03, 0xC3};

std::string hex(UINT_PTR address) {
    char text[32];
    std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(address));
    return text;
}

// Two pages: the first readable, the second not; `code` ends the first page
// when `atPageEnd`, and starts it otherwise.
class CodePages {
public:
    explicit CodePages(bool atPageEnd = false) {
        base = static_cast<unsigned char*>(VirtualAlloc(nullptr, 2 * pageSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        DWORD old = 0;
        VirtualProtect(base + pageSize, pageSize, PAGE_NOACCESS, &old);
        start = atPageEnd ? base + pageSize - sizeof code : base;
        std::memcpy(start, code, sizeof code);
    }
    ~CodePages() { VirtualFree(base, 0, MEM_RELEASE); }
    UINT_PTR address(size_t offset = 0) const { return reinterpret_cast<UINT_PTR>(start + offset); }
    unsigned char* start;

private:
    static constexpr size_t pageSize = 4096;
    unsigned char* base;
};

class DisassemblyCommandsTest : public IdeTest {
protected:
    void SetUp() override {
        IdeTest::SetUp();
        olly = loadEngine("olly.dll", carriedOllyDll);
        bea = loadEngine("BeaEngine.dll", carriedBeaEngineDll);
        ASSERT_TRUE(olly && bea);
        ollyDisasm = engineFunction<OllyDisasmFunction>(olly, "Disasm");
        beaDisasm = engineFunction<BeaDisasmFunction>(bea, "_Disasm@4");
        ASSERT_TRUE(ollyDisasm && beaDisasm);
        engineFunction<OllySetOptionsFunction>(olly, "VB_SetOptions")(0, 0, 0, 1);
    }
    void TearDown() override {
        FreeLibrary(olly);
        FreeLibrary(bea);
        IdeTest::TearDown();
    }
    static HMODULE loadEngine(const char* name, const CarriedFile& file) {
        std::string path = executableDirectory() + "\\" + name;
        writeCarriedFileWhenMissing(path, file);
        return LoadLibraryA(path.c_str());
    }

    HMODULE olly = nullptr, bea = nullptr;
    OllyDisasmFunction ollyDisasm = nullptr;
    BeaDisasmFunction beaDisasm = nullptr;
};

}  // namespace

TEST(ListingFormat, LinesAndText) {
    struct Case {
        const char* name;
        std::string produced, expected;
    };
    const unsigned char bytes[] = {0x05, 0x10, 0xFF, 0x00};
    const Case cases[] = {
        {"address in upper case without leading zeros, short bytes padded to 24",
         listingLine(0x4010AB, "8BFF", "MOV EDI,EDI"), "4010AB | 8BFF                     | MOV EDI,EDI"},
        {"bytes longer than 24 characters are cut", listingLine(0x10, std::string(30, 'A'), "X"),
         "10 | " + std::string(24, 'A') + " | X"},
        {"a byte below 0x10 shows one digit", beaEngineByteText(bytes, 4), "5 10 FF 0"},
        {"no bytes, no text", beaEngineByteText(bytes, 0), ""},
        {"each line ends in CR LF, the very last byte dropped", listingText({"a", "b"}), "a\r\nb\r"},
        {"one line has no LF at its end", listingText({"a | b | c"}), "a | b | c\r"},
        {"no lines give no text", listingText({}), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.produced, c.expected) << c.name;
}

TEST(ListingFormat, SyntaxOptions) {
    const std::pair<INT, LONGLONG> cases[] = {{0, 65537},   {256, 65793},   {512, 66049},
                                              {1024, 66561}, {7, 66049}, {-1, 66049}};
    for (auto [syntax, option] : cases) EXPECT_EQ(beaEngineOptions(syntax), option) << syntax;
}

TEST_F(DisassemblyCommandsTest, OllyWalkListsRealCode) {
    CodePages pages;
    auto at = [&](size_t offset) { return hex(pages.address(offset)); };
    std::vector<std::string> expected = {
        at(0) + " | 8BFF                     | MOV EDI,EDI",
        at(2) + " | 55                       | PUSH EBP",
        at(3) + " | 8BEC                     | MOV EBP,ESP",
        at(5) + " | 83EC08                   | SUB ESP,8",
        at(8) + " | C784240001000078563412   | MOV DWORD PTR [ESP + 0x100],0x12345678",
        at(19) + " | 8B03                     | MOV EAX,DWORD PTR [EBX]",
        at(21) + " | C3                       | RET",
    };
    EXPECT_EQ(ollyListing(ollyDisasm, pages.address(), sizeof code), expected);
    // Length 1 gives the whole instruction that starts there.
    EXPECT_EQ(ollyListing(ollyDisasm, pages.address(), 1), std::vector<std::string>{expected[0]});
}

TEST_F(DisassemblyCommandsTest, BeaEngineWalkListsRealCodeInEachSyntax) {
    CodePages pages;
    struct Case {
        INT syntax;
        const char* longInstruction;
    };
    const Case cases[] = {
        {0, "mov dword ptr [esp + 0x100], 0x12345678"},
        {256, "mov [esp + 0x100], 0x12345678"},
        {512, "mov dword [esp + 0x100], 0x12345678"},
        {7, "mov dword [esp + 0x100], 0x12345678"},
        {1024, "movl $0x12345678, 0x100(%esp)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.syntax);
        auto lines = beaEngineListing(beaDisasm, pages.address(), sizeof code, beaEngineOptions(c.syntax));
        ASSERT_EQ(lines.size(), 7u);
        EXPECT_EQ(lines[0].substr(0, lines[0].rfind('|')), hex(pages.address()) + " | 8B FF                    ");
        // More than 8 bytes: the column is cut at 24 characters.
        EXPECT_EQ(lines[4], hex(pages.address(8)) + " | C7 84 24 0 1 0 0 78 56 3 | " + c.longInstruction);
    }
    EXPECT_EQ(beaEngineListing(beaDisasm, pages.address(), 1, beaEngineOptions(0)).size(), 1u);
}

// The walks stop at the first byte the process cannot read: the listing
// ends before an instruction that runs into it, and nothing is read there.
TEST_F(DisassemblyCommandsTest, WalksStopAtUnreadableBytes) {
    CodePages pages(true);
    struct Case {
        const char* name;
        size_t offset, length, lines;
    };
    const Case cases[] = {
        {"range running past the readable page", 0, 200, 7},
        {"an instruction cut by the unreadable page", 19, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ollyListing(ollyDisasm, pages.address(c.offset), c.length).size(), c.lines);
        EXPECT_EQ(beaEngineListing(beaDisasm, pages.address(c.offset), c.length, beaEngineOptions(0)).size(), c.lines);
    }
    // The last instruction "mov eax,[ebx]; ret" moved so that "ret" lies beyond the page.
    unsigned char* lastTwo = pages.start + sizeof code - 3;
    lastTwo[0] = 0x8B;
    lastTwo[1] = 0x03;
    lastTwo[2] = 0x0F;  // a two-byte opcode whose second byte is unreadable
    UINT_PTR cut = reinterpret_cast<UINT_PTR>(lastTwo);
    EXPECT_EQ(ollyListing(ollyDisasm, cut, 3).size(), 1u);
    EXPECT_EQ(beaEngineListing(beaDisasm, cut, 3, beaEngineOptions(0)).size(), 1u);
    EXPECT_TRUE(ollyListing(ollyDisasm, cut + 3, 16).empty());
    EXPECT_TRUE(beaEngineListing(beaDisasm, cut + 3, 16, beaEngineOptions(0)).empty());
}

namespace {

// Engines that decode nothing, or that record what the walk gave them.
LONG WINAPI ollyDecodingNothing(const unsigned char*, ULONG, ULONG_PTR, OllyDisasmRecord*, int) { return 0; }
LONG WINAPI ollyGoingBack(const unsigned char*, ULONG, ULONG_PTR, OllyDisasmRecord*, int) { return -2; }

std::vector<std::vector<unsigned char>> beaRecordsSeen;
LONG WINAPI beaRecordingEngine(BeaDisasmRecord* record) {
    beaRecordsSeen.emplace_back(reinterpret_cast<unsigned char*>(record),
                                reinterpret_cast<unsigned char*>(record) + sizeof *record);
    record->rest[100] += 1;  // the engine's own state, carried to the next call
    std::strcpy(record->text, "nop");
    return 1;
}

std::vector<OllyDisasmRecord> ollyRecordsSeen;
LONG WINAPI ollyRecordingEngine(const unsigned char*, ULONG size, ULONG_PTR, OllyDisasmRecord* record, int mode) {
    ollyRecordsSeen.push_back(*record);
    record->carriedValues[12] += 1;
    record->carried = mode;
    std::strcpy(record->dump, "90");
    std::strcpy(record->text, "NOP");
    return 1;
}

}  // namespace

// A length of 0 or less from the engine ends the walk (it once looped for ever).
TEST_F(DisassemblyCommandsTest, OllyWalkEndsWhenTheEngineDecodesNothing) {
    CodePages pages;
    EXPECT_TRUE(ollyListing(&ollyDecodingNothing, pages.address(), sizeof code).empty());
    EXPECT_TRUE(ollyListing(&ollyGoingBack, pages.address(), sizeof code).empty());
}

TEST_F(DisassemblyCommandsTest, RecordsAreCarriedFromCallToCall) {
    CodePages pages;
    beaRecordsSeen.clear();
    beaEngineListing(&beaRecordingEngine, pages.address(), 3, beaEngineOptions(7));
    ASSERT_EQ(beaRecordsSeen.size(), 3u);
    const std::vector<unsigned char>& first = beaRecordsSeen[0];
    UINT_PTR address = 0;
    std::memcpy(&address, first.data(), sizeof address);
    EXPECT_EQ(address, pages.address());
    LONGLONG option = 0;
    std::memcpy(&option, first.data() + 84, 8);
    EXPECT_EQ(option, 512 + 65537);
    DWORD readable = 0;
    std::memcpy(&readable, first.data() + 12, 4);
    EXPECT_EQ(readable, DWORD(longestInstruction));
    for (size_t i = sizeof(UINT_PTR); i < first.size(); ++i)
        if ((i < 12 || i >= 16) && (i < 84 || i >= 92)) {
            EXPECT_EQ(first[i], 0) << "byte " << i;
        }
    EXPECT_EQ(beaRecordsSeen[2][92 + 100], 2);
    std::memcpy(&address, beaRecordsSeen[2].data(), sizeof address);
    EXPECT_EQ(address, pages.address(2));

    ollyRecordsSeen.clear();
    ollyListing(&ollyRecordingEngine, pages.address(), 3);
    ASSERT_EQ(ollyRecordsSeen.size(), 3u);
    EXPECT_EQ(ollyRecordsSeen[0].carried, 0u);
    EXPECT_EQ(ollyRecordsSeen[0].carriedValues[12], 0u);
    EXPECT_EQ(ollyRecordsSeen[2].carried, DWORD(ollyDisasmModeCode));
    EXPECT_EQ(ollyRecordsSeen[2].carriedValues[12], 2u);
}

// The engine's text options, and the plug-in setting them when it loads.
TEST_F(DisassemblyCommandsTest, EngineOptionsAndThePluginsLoad) {
    const unsigned char load[] = {0x8B, 0x03};  // mov eax, dword ptr [ebx]
    auto text = [&] {
        OllyDisasmRecord record{};
        ollyDisasm(load, sizeof load, 0x1000, &record, ollyDisasmModeCode);
        return std::string(record.text);
    };
    auto setOptions = engineFunction<OllySetOptionsFunction>(olly, "VB_SetOptions");
    struct Case {
        int lowerCase, tab, extraSpace, memorySize;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, 0, 1, "MOV EAX,DWORD PTR [EBX]"},
        {1, 0, 0, 1, "mov eax,dword ptr [ebx]"},
        {0, 1, 0, 1, "MOV\tEAX,DWORD PTR [EBX]"},
        {0, 0, 1, 1, "MOV EAX, DWORD PTR [EBX]"},
        {0, 0, 0, 0, "MOV EAX,[EBX]"},
    };
    for (const Case& c : cases) {
        setOptions(c.lowerCase, c.tab, c.extraSpace, c.memorySize);
        EXPECT_EQ(text(), c.text);
    }
    setOptions(1, 1, 1, 0);
    ASSERT_TRUE(ide->loadPlugin());
    EXPECT_EQ(text(), "MOV EAX,DWORD PTR [EBX]");
}
