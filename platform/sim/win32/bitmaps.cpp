// Bitmaps: GDI bitmap objects, bitmap files read into them, bitmap
// resources of modules loaded with LoadBitmapA, and copies. The sim has no
// screen: a bitmap keeps the colour depth it was made with.
#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>

#include "gdi_objects.h"
#include "sim_state.h"

namespace trvsim {

namespace {

struct BitmapState {
    std::mutex lock;
    std::map<UINT_PTR, Bitmap> bitmaps;
    std::map<std::pair<HMODULE, std::string>, Bitmap> resources;  // module and resource name
    UINT_PTR nextHandle = 0x05000010;
};

BitmapState& bitmaps() {
    static auto* instance = new BitmapState;
    return *instance;
}

// Resource names as Windows compares them: numbers as "#n", texts in upper case.
std::string resourceKey(LPCSTR name) {
    if (IS_INTRESOURCE(name)) return "#" + std::to_string(UINT_PTR(name));
    std::string key = name;
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (key.size() > 1 && key.size() <= 6 && key[0] == '#' && key.find_first_not_of("0123456789", 1) == std::string::npos)
        key = "#" + std::to_string(std::stoul(key.substr(1)) & 0xFFFF);
    return key;
}

uint32_t read32(const BYTE* at) { return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24; }
uint16_t read16(const BYTE* at) { return uint16_t(at[0] | at[1] << 8); }

}  // namespace

size_t rowBytes(LONG width, WORD bitsPerPixel) { return (size_t(width) * bitsPerPixel + 31) / 32 * 4; }

namespace {

constexpr WORD displayBitsPerPixel = 32;

// A device-dependent bitmap has the display's pixel format: 24-bit pixels
// become 32-bit ones (blue, green, red, unused).
Bitmap forDisplay(Bitmap bitmap) {
    if (bitmap.bitsPerPixel == displayBitsPerPixel) return bitmap;
    if (bitmap.bitsPerPixel != 24) notSimulated("device bitmaps from pixels other than 24 or 32 bits");
    size_t from = rowBytes(bitmap.width, 24), to = rowBytes(bitmap.width, displayBitsPerPixel);
    std::vector<BYTE> rows(to * size_t(bitmap.height), 0);
    for (size_t y = 0; y < size_t(bitmap.height); ++y)
        for (size_t x = 0; x < size_t(bitmap.width); ++x)
            std::memcpy(&rows[y * to + x * 4], &bitmap.rows[y * from + x * 3], 3);
    bitmap.rows = std::move(rows);
    bitmap.bitsPerPixel = displayBitsPerPixel;
    return bitmap;
}

}  // namespace

HBITMAP addBitmap(Bitmap bitmap) {
    std::lock_guard<std::mutex> held(bitmaps().lock);
    UINT_PTR handle = bitmaps().nextHandle;
    bitmaps().nextHandle += 4;
    bitmaps().bitmaps[handle] = std::move(bitmap);
    return reinterpret_cast<HBITMAP>(handle);
}

bool parseBitmapFile(const BYTE* data, size_t size, Bitmap& out) {
    const size_t fileHeader = 14;
    if (!data || size < fileHeader + 4 || data[0] != 'B' || data[1] != 'M') return false;
    uint32_t bitsOffset = read32(data + 10);
    uint32_t infoSize = read32(data + 14);
    if (infoSize == 12) notSimulated("reading bitmap files with the OS/2 header");
    if (infoSize < 40 || infoSize > size - fileHeader) return false;
    const BYTE* info = data + fileHeader;
    auto width = int32_t(read32(info + 4)), height = int32_t(read32(info + 8));
    uint16_t planes = read16(info + 12), depth = read16(info + 14);
    uint32_t compression = read32(info + 16);
    if (width <= 0 || height == 0 || height == INT32_MIN || planes != 1) return false;
    if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32) return false;
    if (compression > 6) return false;
    if (compression != 0) notSimulated("reading compressed or bit-field bitmap files");
    if (depth < 24) notSimulated("reading bitmap files with a colour table or 16-bit pixels");

    size_t stride = rowBytes(width, depth), rows = size_t(height < 0 ? -int64_t(height) : height);
    if (bitsOffset < fileHeader + infoSize || bitsOffset > size || (size - bitsOffset) / stride < rows) return false;
    out.width = width;
    out.height = LONG(rows);
    out.bitsPerPixel = depth;
    out.rows.assign(data + bitsOffset, data + bitsOffset + stride * rows);
    if (height < 0)  // top-down in the file: keep the rows bottom-up
        for (size_t top = 0, bottom = rows - 1; top < bottom; ++top, --bottom)
            std::swap_ranges(out.rows.begin() + long(top * stride), out.rows.begin() + long((top + 1) * stride),
                             out.rows.begin() + long(bottom * stride));
    return true;
}

SIMAPI void addBitmapResource(HMODULE module, int id, int width, int height, int bitsPerPixel) {
    if (width <= 0 || height <= 0 || (bitsPerPixel != 24 && bitsPerPixel != 32))
        notSimulated("bitmap resources other than 24 or 32 bits per pixel");
    Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.bitsPerPixel = WORD(bitsPerPixel);
    bitmap.rows.assign(rowBytes(width, WORD(bitsPerPixel)) * size_t(height), 0xF0);  // the light grey of the host
    std::lock_guard<std::mutex> held(bitmaps().lock);
    bitmaps().resources[{module, resourceKey(MAKEINTRESOURCEA(id))}] = std::move(bitmap);
}

}  // namespace trvsim

using namespace trvsim;

// user32: a new bitmap from a module's resources, which the caller deletes.
SIM_HOOKABLE(FRAME, HBITMAP, LoadBitmapA)(HINSTANCE instance, LPCSTR name) {
    if (!instance) notSimulated("LoadBitmapA (the system's own bitmaps)");
    Bitmap found;
    {
        std::lock_guard<std::mutex> held(bitmaps().lock);
        auto& resources = bitmaps().resources;
        auto it = name ? resources.find({instance, resourceKey(name)}) : resources.end();
        if (it == resources.end()) {
            auto first = resources.lower_bound({instance, std::string()});
            bool moduleHasBitmaps = first != resources.end() && first->first.first == instance;
            setLastError(moduleHasBitmaps ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
            return nullptr;
        }
        found = it->second;
    }
    return addBitmap(forDisplay(std::move(found)));
}

// gdi32
SIMAPI int WINAPI GetObjectA(HGDIOBJ object, int size, LPVOID out) {
    std::lock_guard<std::mutex> held(bitmaps().lock);
    auto it = bitmaps().bitmaps.find(reinterpret_cast<UINT_PTR>(object));
    if (it == bitmaps().bitmaps.end()) {
        setLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (!out) return int(sizeof(BITMAP));
    const Bitmap& b = it->second;
    // A device-dependent bitmap: rows padded to 2 bytes, no bits the caller can reach.
    BITMAP record{0, b.width, b.height, LONG((size_t(b.width) * b.bitsPerPixel + 15) / 16 * 2), 1, b.bitsPerPixel,
                  nullptr};
    size_t copied = std::min(size_t(size < 0 ? 0 : size), sizeof record);
    std::memcpy(out, &record, copied);
    return int(copied);
}

SIMAPI BOOL WINAPI DeleteObject(HGDIOBJ object) {
    std::lock_guard<std::mutex> held(bitmaps().lock);
    return bitmaps().bitmaps.erase(reinterpret_cast<UINT_PTR>(object)) ? TRUE : FALSE;
}

// user32: a device-dependent bitmap of the same size, or the original itself
// with LR_COPYRETURNORG when the copy would change nothing.
SIMAPI HANDLE WINAPI CopyImage(HANDLE image, UINT type, int width, int height, UINT flags) {
    if (type != IMAGE_BITMAP) notSimulated("CopyImage of icons and cursors");
    if (flags & (LR_MONOCHROME | LR_CREATEDIBSECTION)) notSimulated("CopyImage into other bitmap formats");
    std::unique_lock<std::mutex> held(bitmaps().lock);
    auto it = bitmaps().bitmaps.find(reinterpret_cast<UINT_PTR>(image));
    if (it == bitmaps().bitmaps.end() || width < 0 || height < 0) {
        setLastError(it == bitmaps().bitmaps.end() ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if ((width && width != it->second.width) || (height && height != it->second.height))
        notSimulated("CopyImage to another size");
    if ((flags & LR_COPYRETURNORG) && it->second.bitsPerPixel == displayBitsPerPixel) return image;
    Bitmap copy = forDisplay(it->second);
    if (flags & LR_COPYDELETEORG) bitmaps().bitmaps.erase(it);
    held.unlock();
    return addBitmap(std::move(copy));
}

// The sim has no icons, so no handle is one.
SIMAPI HICON WINAPI CopyIcon(HICON) {
    setLastError(ERROR_INVALID_CURSOR_HANDLE);
    return nullptr;
}
