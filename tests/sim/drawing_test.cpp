// The sim's drawing where its behaviour is not trivial: pictures read from
// bitmap files on global memory, bitmap resources and copies, and device
// contexts with their colours and the texts drawn on them.
#include <gtest/gtest.h>

#include <objidl.h>
#include <olectl.h>
#include <windows.h>

#include <string>
#include <vector>

#include "sim_control.h"

using namespace trvsim;

namespace {

void put32(std::string& data, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) data[at + size_t(i)] = char(value >> (8 * i));
}

void put16(std::string& data, size_t at, uint16_t value) {
    data[at] = char(value);
    data[at + 1] = char(value >> 8);
}

// A bitmap file of `width` x `height` pixels at `depth` bits (rows padded to 4 bytes).
std::string bitmapFile(int width, int height, int depth) {
    size_t rows = size_t(height < 0 ? -height : height), stride = (size_t(width) * size_t(depth) + 31) / 32 * 4;
    std::string data(54 + stride * rows, '\x40');
    data[0] = 'B';
    data[1] = 'M';
    put32(data, 2, uint32_t(data.size()));
    put32(data, 6, 0);
    put32(data, 10, 54);
    put32(data, 14, 40);
    put32(data, 18, uint32_t(width));
    put32(data, 22, uint32_t(height));
    put16(data, 26, 1);
    put16(data, 28, uint16_t(depth));
    put32(data, 30, 0);
    put32(data, 34, uint32_t(stride * rows));
    return data;
}

HGLOBAL globalCopy(const std::string& data) {
    HGLOBAL memory = GlobalAlloc(GMEM_ZEROINIT, data.size());
    void* bytes = GlobalLock(memory);
    std::memcpy(bytes, data.data(), data.size());
    EXPECT_FALSE(GlobalUnlock(memory));  // fixed memory is never left locked
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
    return memory;
}

// OleLoadPicture of `data` given as `size` bytes of a stream on global memory.
HRESULT loadPicture(const std::string& data, LONG size, IPicture*& picture, REFIID iid = IID_IPicture) {
    HGLOBAL memory = globalCopy(data);
    IStream* stream = nullptr;
    EXPECT_EQ(CreateStreamOnHGlobal(memory, FALSE, &stream), S_OK);
    picture = reinterpret_cast<IPicture*>(0x1);
    HRESULT result = OleLoadPicture(stream, size, TRUE, iid, reinterpret_cast<void**>(&picture));
    stream->Release();
    EXPECT_NE(GlobalSize(memory), 0u);  // the stream leaves the memory to its owner
    GlobalFree(memory);
    return result;
}

HBITMAP handleOf(IPicture* picture) {
    OLE_HANDLE handle = 0;
    EXPECT_EQ(picture->get_Handle(&handle), S_OK);
    return reinterpret_cast<HBITMAP>(UINT_PTR(handle));
}

struct BitmapSize {
    LONG width, height;
    WORD bitsPerPixel;
    bool operator==(const BitmapSize&) const = default;
};

BitmapSize sizeOf(HGDIOBJ bitmap) {
    BITMAP b{};
    if (GetObjectA(bitmap, sizeof b, &b) != int(sizeof b)) return {0, 0, 0};
    return {b.bmWidth, b.bmHeight, b.bmBitsPixel};
}

}  // namespace

TEST(SimPictures, ABitmapFileOnGlobalMemoryBecomesABitmapPictureThatOwnsItsBitmap) {
    for (int height : {2, -2}) {  // bottom-up and top-down files
        SCOPED_TRACE(height);
        std::string file = bitmapFile(3, height, 24);
        IPicture* picture;
        ASSERT_EQ(loadPicture(file, LONG(file.size()), picture), S_OK);
        SHORT type = 0;
        EXPECT_EQ(picture->get_Type(&type), S_OK);
        EXPECT_EQ(type, PICTYPE_BITMAP);
        OLE_XSIZE_HIMETRIC width = 0;
        picture->get_Width(&width);
        EXPECT_EQ(width, 79);  // 3 pixels at 96 per inch
        BOOL keep = TRUE;
        picture->get_KeepOriginalFormat(&keep);
        EXPECT_FALSE(keep);  // run mode TRUE
        HBITMAP bitmap = handleOf(picture);
        EXPECT_EQ(sizeOf(bitmap), (BitmapSize{3, 2, 24}));
        EXPECT_EQ(picture->Release(), 0u);
        EXPECT_EQ(sizeOf(bitmap), (BitmapSize{0, 0, 0}));  // gone with the picture
    }

    // A stream made to free its memory does so on its last release.
    HGLOBAL memory = globalCopy("BM");
    IStream* stream = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(memory, TRUE, &stream), S_OK);
    char read[4] = {};
    ULONG count = 0;
    EXPECT_EQ(stream->Read(read, sizeof read, &count), S_OK);
    EXPECT_EQ(count, 2u);
    stream->Release();
    SetLastError(0);
    EXPECT_EQ(GlobalSize(memory), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

TEST(SimPictures, AMalformedOrCutShortBitmapFileGivesAnErrorAndNoPicture) {
    const std::string good = bitmapFile(4, 3, 24);
    struct Case {
        const char* what;
        std::string data;
        LONG size;  // 0: all of it
    };
    auto changed = [&](size_t at, uint32_t value, bool word = false) {
        std::string data = good;
        word ? put16(data, at, uint16_t(value)) : put32(data, at, value);
        return data;
    };
    const Case cases[] = {
        {"no signature", "XY" + good.substr(2), 0},
        {"header only", good.substr(0, 20), 0},
        {"info header too small", changed(14, 20), 0},
        {"info header past the end", changed(14, 4000), 0},
        {"no width", changed(18, 0), 0},
        {"negative width", changed(18, uint32_t(-4)), 0},
        {"no height", changed(22, 0), 0},
        {"two planes", changed(26, 2, true), 0},
        {"7 bits per pixel", changed(28, 7, true), 0},
        {"unknown compression", changed(30, 9), 0},
        {"pixels before the headers' end", changed(10, 20), 0},
        {"pixels past the end", changed(10, uint32_t(good.size() + 1)), 0},
        {"last row cut short", good.substr(0, good.size() - 1), 0},
        {"huge height", changed(22, 0x40000000), 0},
        {"fewer bytes given than the file holds", good, LONG(good.size() - 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IPicture* picture;
        EXPECT_EQ(loadPicture(c.data, c.size ? c.size : LONG(c.data.size()), picture), CTL_E_INVALIDPICTURE);
        EXPECT_EQ(picture, nullptr);
    }
    IPicture* picture;
    EXPECT_EQ(loadPicture(good, LONG(good.size()), picture, IID_IStream), E_NOINTERFACE);
    EXPECT_EQ(picture, nullptr);
}

TEST(SimBitmaps, CopiesOutliveTheirOriginalButTheOriginalReturnedIsStillThePictures) {
    std::string file = bitmapFile(5, 4, 32);
    IPicture* picture;
    ASSERT_EQ(loadPicture(file, LONG(file.size()), picture), S_OK);
    HBITMAP own = handleOf(picture);
    auto copy = static_cast<HBITMAP>(CopyImage(own, IMAGE_BITMAP, 0, 0, 0));
    auto same = static_cast<HBITMAP>(CopyImage(own, IMAGE_BITMAP, 5, 4, LR_COPYRETURNORG));
    EXPECT_NE(copy, own);
    EXPECT_EQ(same, own);  // nothing to change, so Windows hands back the original
    picture->Release();
    EXPECT_EQ(sizeOf(copy), (BitmapSize{5, 4, 32}));
    EXPECT_EQ(sizeOf(same), (BitmapSize{0, 0, 0}));

    auto moved = static_cast<HBITMAP>(CopyImage(copy, IMAGE_BITMAP, 0, 0, LR_COPYDELETEORG));
    EXPECT_EQ(sizeOf(moved), (BitmapSize{5, 4, 32}));
    EXPECT_EQ(sizeOf(copy), (BitmapSize{0, 0, 0}));
    EXPECT_EQ(CopyImage(copy, IMAGE_BITMAP, 0, 0, 0), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_TRUE(DeleteObject(moved));
    EXPECT_FALSE(DeleteObject(moved));

    SetLastError(0);
    EXPECT_EQ(CopyIcon(reinterpret_cast<HICON>(own)), nullptr);  // the sim has no icons
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_CURSOR_HANDLE));
}

TEST(SimBitmaps, LoadBitmapAGivesANewBitmapOfAModulesResourceEachTime) {
    HMODULE exe = GetModuleHandleA(nullptr);
    addBitmapResource(exe, 700, 20, 10, 32);
    HBITMAP first = LoadBitmapA(exe, MAKEINTRESOURCEA(700));
    HBITMAP second = LoadBitmapA(exe, "#700");
    EXPECT_EQ(sizeOf(first), (BitmapSize{20, 10, 32}));
    EXPECT_EQ(sizeOf(second), (BitmapSize{20, 10, 32}));
    EXPECT_NE(first, second);
    DeleteObject(first);
    EXPECT_EQ(sizeOf(second), (BitmapSize{20, 10, 32}));

    struct Case {
        HMODULE module;
        LPCSTR name;
        DWORD error;
    };
    for (Case c : {Case{exe, MAKEINTRESOURCEA(701), ERROR_RESOURCE_NAME_NOT_FOUND},
                   Case{exe, "NOSUCHBITMAP", ERROR_RESOURCE_NAME_NOT_FOUND},
                   Case{GetModuleHandleA("user32.dll"), MAKEINTRESOURCEA(700), ERROR_RESOURCE_TYPE_NOT_FOUND}}) {
        SetLastError(0);
        EXPECT_EQ(LoadBitmapA(c.module, c.name), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

TEST(SimDeviceContexts, ColoursAreKeptPerContextAndTextsAreRecordedWithThem) {
    HWND window = CreateWindowExA(0, "#32770", "画布", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    clearPaintedTexts();
    HDC dc = GetDC(window);
    EXPECT_EQ(WindowFromDC(dc), window);
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(SetBkColor(dc, RGB(1, 2, 3)), RGB(255, 255, 255));
    EXPECT_EQ(SetBkColor(dc, RGB(4, 5, 6)), RGB(1, 2, 3));
    EXPECT_EQ(SetTextColor(dc, RGB(7, 8, 9)), RGB(0, 0, 0));
    EXPECT_TRUE(TextOutA(dc, 3, 4, "abcdef", 3));  // the count decides, not the terminator
    EXPECT_TRUE(TextOutA(dc, 0, 0, "", 0));        // nothing drawn
    EXPECT_FALSE(TextOutA(dc, 0, 0, "x", -1));
    EXPECT_FALSE(TextOutA(dc, 0, 0, nullptr, 2));

    HDC other = GetDC(window);  // every context starts with the default colours
    EXPECT_EQ(GetBkColor(other), RGB(255, 255, 255));
    EXPECT_EQ(ReleaseDC(nullptr, other), 0);  // not that window's
    EXPECT_EQ(ReleaseDC(window, other), 1);
    EXPECT_EQ(ReleaseDC(window, dc), 1);
    EXPECT_EQ(SetBkColor(dc, RGB(1, 1, 1)), CLR_INVALID);
    EXPECT_EQ(GetTextColor(dc), CLR_INVALID);
    EXPECT_FALSE(TextOutA(dc, 0, 0, "x", 1));
    EXPECT_EQ(WindowFromDC(dc), nullptr);

    std::vector<PaintedText> painted = paintedTexts();
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_EQ(painted[0].window, window);
    EXPECT_EQ(painted[0].x, 3);
    EXPECT_EQ(painted[0].y, 4);
    EXPECT_EQ(painted[0].text, "abc");
    EXPECT_EQ(painted[0].background, RGB(4, 5, 6));
    EXPECT_EQ(painted[0].colour, RGB(7, 8, 9));
    DestroyWindow(window);
    EXPECT_EQ(GetDC(window), nullptr);
}

TEST(SimPicturesDeathTest, PicturesOtherThanBitmapsEndTheProcess) {
    for (std::string head : {std::string("GIF89a"), std::string("\xFF\xD8\xFF\xE0", 4), std::string("\0\0\1\0", 4)}) {
        SCOPED_TRACE(head);
        std::string data = head + std::string(64, '\0');
        IPicture* picture;
        EXPECT_DEATH(loadPicture(data, LONG(data.size()), picture), "sim: OleLoadPicture .* is not simulated");
    }
}
