// Every "@name" that a background string of the plug-in names is a colour or
// an image of the theme's resource file, as the started plug-in loaded it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "support/shell_test.h"

using BackgroundNamesTest = ShellTest;

TEST_F(BackgroundNamesTest, EveryNameOfEveryBackgroundStringIsInTheResourceFile) {
    // In a background string a name stands in brackets: "25(@ID_COLOR_WinBg)", "4(@cd.png)".
    const std::regex named(R"(\(@([A-Za-z0-9_.]+)\))");
    std::set<std::string> names;
    for (auto& entry : std::filesystem::recursive_directory_iterator(TRV_SOURCE_DIR "/src")) {
        if (entry.path().extension() != ".cpp") continue;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        std::string source = text.str();
        for (std::sregex_iterator it(source.begin(), source.end(), named), end; it != end; ++it)
            names.insert((*it)[1]);
    }
    ASSERT_GT(names.size(), 10u);
    const auto& tk = trvsim::xc::toolkit();
    for (const std::string& name : names) {
        std::u16string wide(name.begin(), name.end());
        EXPECT_TRUE(tk.colours.count(wide) || tk.images.count(wide)) << "@" << name;
    }
}
