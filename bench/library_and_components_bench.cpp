// The host filling its support-library tree (3,000 entries) and one group of
// its component box (200 components, each looked up in the icon table),
// with the plug-in copying every item into its panes.
#include <benchmark/benchmark.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "bench_ide.h"

namespace {

HTREEITEM insert(HWND tree, HTREEITEM parent, const std::string& text, int image) {
    std::string copy = text;
    TVINSERTSTRUCTA record{};
    record.hParent = parent;
    record.hInsertAfter = TVI_LAST;
    record.item.mask = TVIF_TEXT | TVIF_IMAGE;
    record.item.pszText = copy.data();
    record.item.iImage = image;
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&record)));
}

// 10 libraries of 10 categories, and 2,890 commands spread over the categories.
void libraryTreeOf3000Entries(benchmark::State& state) {
    BenchIde host;
    host.ide->start();
    HWND tree = host.ide->control({0xE81C, 129, 0, 1000, 1022});
    for (auto _ : state) {
        state.PauseTiming();
        SendMessageA(tree, TVM_DELETEITEM, 0, LPARAM(TVI_ROOT));
        state.ResumeTiming();
        std::vector<HTREEITEM> categories;
        for (int library = 0; library < 10; ++library) {
            HTREEITEM top = insert(tree, TVI_ROOT, "支持库" + std::to_string(library), 0);
            for (int category = 0; category < 10; ++category)
                categories.push_back(insert(tree, top, "类别" + std::to_string(category), 10));
        }
        for (int command = 0; command < 2890; ++command)
            insert(tree, categories[size_t(command) % categories.size()], "命令" + std::to_string(command), 1);
    }
}

// The host empties its component tree and inserts 200 components, named
// after the icon table's entries and some it does not hold.
void componentGroupOf200(benchmark::State& state) {
    BenchIde host;
    host.ide->start();
    host.ide->buildComponentBox();
    HWND tree = host.ide->control({0xE81D, 110, 0, 1225});
    const char* const names[] = {"标签", "按钮", "编辑框", "超级列表框", "Timer", "未知组件", "树型框", "listbox"};
    for (auto _ : state) {
        SendMessageA(tree, TVM_DELETEITEM, 0, LPARAM(TVI_ROOT));
        for (int i = 0; i < 200; ++i) insert(tree, TVI_ROOT, names[i % 8], 0);
    }
}

}  // namespace

BENCHMARK(libraryTreeOf3000Entries)->Unit(benchmark::kMillisecond);
BENCHMARK(componentGroupOf200)->Unit(benchmark::kMillisecond);
