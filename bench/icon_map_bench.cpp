// The icon lookup that the component box makes for every component the host
// inserts: with the icon table kept, and with the table changed before each
// lookup, so that it is read, parsed and indexed anew.
#include <benchmark/benchmark.h>

#include <xcgui.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../platform/sim/sim_control.h"
#include "data/icon_map.h"

namespace {

// A run folder seen as C:\EIDE with an icon table of 1,000 components, all
// pointing at one image, and the toolkit started.
class IconTableFolder {
public:
    IconTableFolder() {
        char pattern[] = "/tmp/tarvolin-bench-XXXXXX";
        folder_ = mkdtemp(pattern);
        std::filesystem::create_directories(folder_ + "/lib/Tarvolin/Control/DarkIcons");
        std::ofstream(folder_ + "/lib/Tarvolin/Control/DarkIcons/c.png", std::ios::binary)
            << std::string("\x89PNG\r\n\x1a\n", 8);
        std::string table = "[";
        for (int i = 0; i < entries; ++i)
            table += std::string(i ? "," : "") + "{\"eName\":\"Component" + std::to_string(i) + "\",\"cName\":\"" +
                     trvsim::gbkToUtf8("组件") + std::to_string(i) + "\",\"iCons\":\"c.png\"}";
        std::ofstream(tablePath(), std::ios::binary) << table << "]";
        trvsim::mapRunDirectory("C:\\EIDE", folder_, "e.exe");
        XInitXCGUI(u"");
    }
    ~IconTableFolder() {
        XExitXCGUI();
        std::filesystem::remove_all(folder_);
    }
    std::string tablePath() const { return folder_ + "/lib/Tarvolin/Control/icon.json"; }
    static constexpr int entries = 1000;

private:
    std::string folder_;
};

// Looks up the item at `state.range(0)` in the table: 0 is the first entry,
// 999 the last, and 1000 a name that no entry has.
void lookUpIcon(benchmark::State& state) {
    IconTableFolder folder;  // the toolkit runs only while this benchmark does
    const std::string item = "component" + std::to_string(state.range(0));
    for (auto _ : state) {
        HIMAGE image = IconMap::lookUpIcon(item.c_str());
        if (!image != (state.range(0) == IconTableFolder::entries)) state.SkipWithError("wrong lookup result");
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(lookUpIcon)->Arg(0)->Arg(999)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The last entry looked up after each change of the table's last-write time.
void lookUpIconInChangedTable(benchmark::State& state) {
    IconTableFolder folder;
    const std::string table = folder.tablePath();
    std::filesystem::file_time_type written = std::filesystem::last_write_time(table);
    for (auto _ : state) {
        state.PauseTiming();
        written += std::chrono::seconds(1);
        std::filesystem::last_write_time(table, written);
        state.ResumeTiming();
        HIMAGE image = IconMap::lookUpIcon("component999");
        if (!image) state.SkipWithError("wrong lookup result");
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(lookUpIconInChangedTable)->Unit(benchmark::kMicrosecond);

}  // namespace
