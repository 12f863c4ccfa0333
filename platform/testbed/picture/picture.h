// A picture of what the simulated IDE shows (Linux builds only): every
// visible toolkit window at its screen position, in z-order, with its
// elements drawn from their background-info strings, texts, icons and
// items, the owner-drawn menus, and the host's windows inside as plain
// shapes with their titles. Drawn with cairo and pango; the theme's fonts
// map to the CJK font of fonts-wqy-microhei through a fontconfig
// configuration of our own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace trvsim {

struct Picture {
    int left = 0, top = 0;  // the screen position of its top-left pixel
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, row after row

    // The pixel at a screen position; 0 outside the picture.
    std::uint32_t at(int screenX, int screenY) const;
};

// Draws the toolkit's visible windows as they are now, on the toolkit's UI
// thread. The picture spans them all with their shadows. False, with
// the reason in `error`, when an element's look cannot be read or an image
// cannot be loaded.
bool drawPicture(Picture& picture, std::string& error);

// Writes a picture as a PNG file (a host path).
bool writePng(const Picture& picture, const std::string& path, std::string& error);

// Both: draws now and writes the file.
bool writePicture(const std::string& path, std::string& error);

}  // namespace trvsim
