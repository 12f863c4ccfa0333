// Bitmaps of the simulated platform, shared by the GDI functions and the
// picture loader: each has a size, a colour depth and its pixel rows.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace trvsim {

struct Bitmap {
    LONG width = 0;
    LONG height = 0;
    WORD bitsPerPixel = 0;
    std::vector<BYTE> rows;  // bottom-up, each padded to 4 bytes
};

// Bytes of one row of pixels padded to 4 bytes, as bitmap files hold them.
size_t rowBytes(LONG width, WORD bitsPerPixel);

HBITMAP addBitmap(Bitmap bitmap);
// Reads a bitmap held as a bitmap file ("BM", its headers, the rows). False
// when the data is not such a file or is cut short.
bool parseBitmapFile(const BYTE* data, size_t size, Bitmap& out);

}  // namespace trvsim
