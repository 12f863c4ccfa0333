// The theme's images as drawn from the icon set by scripts/render-icons:
// every image the plug-in and the theme name is there, at its size, not
// blank, unlike the image of any other command, and readable on the theme's
// dark backgrounds.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path source = TRV_SOURCE_DIR;
const fs::path theme = source / "theme" / "lib" / "Tarvolin";

std::string readText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A row of resources/icons/icons.txt: one picture and the files it is written to.
struct IconRow {
    int line = 0;
    std::string colour;
    std::vector<std::string> files;  // below the theme folder
    int width = 16, height = 16;
    bool hasBackground = false;
};

struct IconTable {
    std::map<std::string, std::uint32_t> colours;  // 0xRRGGBB
    std::vector<IconRow> rows;
};

IconTable readIconTable() {
    IconTable table;
    std::istringstream lines(readText(source / "resources" / "icons" / "icons.txt"));
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::istringstream words(line);
        std::string kind;
        if (!(words >> kind) || kind[0] == '#') continue;
        if (kind == "colour") {
            std::string name, value;
            words >> name >> value;
            table.colours[name] = static_cast<std::uint32_t>(std::stoul(value.substr(1), nullptr, 16));
            continue;
        }
        IconRow row;
        row.line = number;
        std::string glyph, word;
        words >> glyph >> row.colour;
        while (words >> word) {
            if (word.rfind("size=", 0) == 0)
                std::sscanf(word.c_str(), "size=%dx%d", &row.width, &row.height);
            else if (word.rfind("back=", 0) == 0)
                row.hasBackground = true;
            else if (word.find('=') == std::string::npos)
                row.files.push_back(word);
        }
        table.rows.push_back(row);
    }
    return table;
}

// A PNG file's pixels as straight (not premultiplied) 0xAARRGGBB.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};

bool loadImage(const fs::path& path, Image& image) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    bool loaded = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    if (loaded) {
        cairo_surface_flush(surface);
        image.width = cairo_image_surface_get_width(surface);
        image.height = cairo_image_surface_get_height(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        bool hasAlpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                std::uint32_t p = reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(surface))[x];
                std::uint32_t alpha = hasAlpha ? p >> 24 : 255;
                auto channel = [&](int shift) { return alpha ? ((p >> shift & 0xFF) * 255 + alpha / 2) / alpha : 0; };
                image.pixels.push_back(alpha << 24 | channel(16) << 16 | channel(8) << 8 | channel(0));
            }
    }
    cairo_surface_destroy(surface);
    return loaded;
}

int pixelsAtLeastAlpha(const Image& image, std::uint32_t alpha) {
    int count = 0;
    for (std::uint32_t p : image.pixels) count += (p >> 24) >= alpha ? 1 : 0;
    return count;
}

double luminance(std::uint32_t rgb) {
    auto linear = [](std::uint32_t channel) {
        double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(rgb >> 16 & 0xFF) + 0.7152 * linear(rgb >> 8 & 0xFF) + 0.0722 * linear(rgb & 0xFF);
}

double contrast(std::uint32_t a, std::uint32_t b) {
    double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The theme's named colours and its image names with their files.
struct ResourceFile {
    std::map<std::string, std::uint32_t> colours;
    std::map<std::string, std::string> images;  // name -> file below the theme folder
};

ResourceFile readResourceFile() {
    ResourceFile resources;
    std::string text = readText(theme / "Dark" / "resource.res");
    const std::regex colour(R"re(<color name="([^"]+)" value="#([0-9A-Fa-f]{6})")re");
    const std::regex image(R"re(<image name="([^"]+)" file="([^"]+)")re");
    for (std::sregex_iterator it(text.begin(), text.end(), colour), end; it != end; ++it)
        resources.colours[(*it)[1]] = static_cast<std::uint32_t>(std::stoul((*it)[2], nullptr, 16));
    for (std::sregex_iterator it(text.begin(), text.end(), image), end; it != end; ++it)
        resources.images[(*it)[1]] = "Dark/" + (*it)[2].str();
    return resources;
}

std::set<std::string> imageNamesIn(const std::string& text) {
    const std::regex name(R"([A-Za-z0-9_]+\.png)");
    std::set<std::string> names;
    for (std::sregex_iterator it(text.begin(), text.end(), name), end; it != end; ++it) names.insert(it->str());
    return names;
}

class ThemeImagesTest : public testing::Test {
protected:
    IconTable table = readIconTable();
    ResourceFile resources = readResourceFile();

    Image imageOf(const IconRow& row, const std::string& file) {
        Image image;
        EXPECT_TRUE(loadImage(theme / file, image)) << file << " (line " << row.line << ")";
        return image;
    }
};

TEST_F(ThemeImagesTest, EveryImageThePlugInAndTheThemeNameIsDrawnFromTheIconTable) {
    // Most images are named through the resource file; these files load
    // theirs from a folder of their own.
    const std::map<std::string, std::string> folders = {
        {"src/commands/menu_bar.cpp", "Dark/Images/winMenu/"},
        {"src/commands/tool_bar.cpp", "Dark/Images/wintools/"},
        {"theme/lib/Tarvolin/Control/icon.json", "Control/DarkIcons/"},
        {"theme/lib/Tarvolin/Dark/resource.res", ""},  // names its own files
    };
    std::set<std::string> drawn;
    for (const IconRow& row : table.rows) drawn.insert(row.files.begin(), row.files.end());

    std::set<std::string> named;
    for (const fs::path& folder : {source / "src", theme})
        for (auto& entry : fs::recursive_directory_iterator(folder)) {
            static const std::set<std::string> texts = {".cpp", ".h", ".xml", ".css", ".json", ".res"};
            if (!texts.count(entry.path().extension().string())) continue;
            std::string where = entry.path().lexically_relative(source).generic_string();
            for (const std::string& name : imageNamesIn(readText(entry.path()))) {
                SCOPED_TRACE(where + " names " + name);
                std::string file;
                auto own = folders.find(where);
                if (own != folders.end() && !own->second.empty()) {
                    file = own->second + name;
                } else if (own == folders.end() || resources.images.count(name)) {
                    ASSERT_TRUE(resources.images.count(name)) << "not an image of the resource file";
                    file = resources.images[name];
                } else {
                    continue;  // a file path of the resource file, checked through its name
                }
                EXPECT_TRUE(drawn.count(file)) << file << " is not drawn by resources/icons/icons.txt";
                EXPECT_TRUE(fs::exists(theme / file)) << file;
                named.insert(file);
            }
        }
    // The table draws nothing that no one names.
    for (const std::string& file : drawn) EXPECT_TRUE(named.count(file)) << file << " is named nowhere";
}

TEST_F(ThemeImagesTest, EachImageHasItsSizeItsDoubleBesideItAndAGlyph) {
    for (const IconRow& row : table.rows) {
        Image first;
        for (const std::string& file : row.files) {
            SCOPED_TRACE(file);
            Image image = imageOf(row, file);
            EXPECT_EQ(image.width, row.width);
            EXPECT_EQ(image.height, row.height);
            // Not blank: a glyph of more than a few dots, and (but on a background) room around it.
            EXPECT_GE(pixelsAtLeastAlpha(image, 128), 6);
            if (!row.hasBackground) EXPECT_GE(image.width * image.height - pixelsAtLeastAlpha(image, 1), image.width);
            // Every file of a row shows the same picture.
            if (first.pixels.empty()) first = image;
            EXPECT_EQ(image.pixels, first.pixels);

            fs::path twin = fs::path(file).parent_path() / "@2x" / fs::path(file).filename();
            Image large = imageOf(row, twin.string());
            EXPECT_EQ(large.width, row.width * 2);
            EXPECT_EQ(large.height, row.height * 2);
            EXPECT_GE(pixelsAtLeastAlpha(large, 128), 4 * 6);
        }
    }
}

TEST_F(ThemeImagesTest, NoTwoCommandsShareAPicture) {
    std::vector<std::pair<const IconRow*, Image>> pictures;
    for (const IconRow& row : table.rows) pictures.emplace_back(&row, imageOf(row, row.files.front()));
    for (size_t i = 0; i < pictures.size(); ++i)
        for (size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_NE(pictures[i].second.pixels, pictures[j].second.pixels)
                << pictures[i].first->files.front() << " and " << pictures[j].first->files.front() << " look the same";
}

TEST_F(ThemeImagesTest, GlyphsStandOutOnTheThemesBackgrounds) {
    const std::uint32_t backgrounds[] = {resources.colours.at("ID_COLOR_WinBg"), resources.colours.at("ID_COLOR_1")};
    ASSERT_EQ(backgrounds[0], 0x1E1E1Eu);
    ASSERT_EQ(backgrounds[1], 0x2D2D30u);
    for (std::uint32_t background : backgrounds) EXPECT_GE(contrast(table.colours.at("base"), background), 4.5);

    // The colour of the icons' glyphs, whatever their meaning gives them,
    // stands out at least as far as a graphic must (3 : 1): the pixels at
    // least half covered show it. Decorations and buttons' state pictures on
    // a square of their own are not icons on the background.
    for (const IconRow& row : table.rows) {
        if (row.hasBackground || row.width != 16 || row.height != 16) continue;
        Image image = imageOf(row, row.files.front());
        std::set<std::uint32_t> glyph;
        for (std::uint32_t p : image.pixels)
            if (p >> 24 >= 128) glyph.insert(p & 0xFFFFFF);
        for (std::uint32_t colour : glyph)
            for (std::uint32_t background : backgrounds)
                EXPECT_GE(contrast(colour, background), 3.0)
                    << row.files.front() << std::hex << ": 0x" << colour << " on 0x" << background;
    }
}

}  // namespace
