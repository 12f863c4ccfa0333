// The files the plug-in carries: the DLLs it writes where they are missing (a
// build that carries none has them empty, and then nothing is written), and
// its own data.
#pragma once

#include <cstddef>
#include <string>

struct CarriedFile {
    const unsigned char* bytes;
    size_t size;
};

extern const CarriedFile carriedToolkitDll;  // "XCGUI.dll"
extern const CarriedFile carriedOllyDll;     // "olly.dll"
extern const CarriedFile carriedBeaEngineDll;  // "BeaEngine.dll"
extern const CarriedFile carriedHostBitmap;    // the host's bitmap 620: a 500 × 300, 24-bit bitmap file
extern const CarriedFile carriedStartPageBadge;  // the start page's link-list badge: a 24 × 24 RGBA PNG
extern const CarriedFile carriedPicturePanel;    // the picture panel's picture: a 680 × 420 RGB PNG

// Writes the file at `path` (GBK) when no file is there; true when written.
bool writeCarriedFileWhenMissing(const std::string& path, const CarriedFile& file);

// The directory of the running executable, without a trailing backslash.
std::string executableDirectory();
