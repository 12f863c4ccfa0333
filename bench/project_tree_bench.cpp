// The host fills its project tree with a realistic program of 1,000 and
// 10,000 items through its own SendMessageA: without the plug-in, and with
// it (the interception, the icon rules and the mirror all run).
#include <benchmark/benchmark.h>

#include <windows.h>
#include <commctrl.h>

#include "bench_ide.h"

namespace {

HTREEITEM insertItem(HWND tree, HTREEITEM parent, const char* text, int image) {
    TVINSERTSTRUCTA insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.pszText = const_cast<char*>(text);
    insert.item.iImage = insert.item.iSelectedImage = image;
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
}

// The root, its groups, then program sets of twenty subroutines each, with a
// window, a global variable, a data type and a DLL command beside each, until
// the tree holds `count` items.
void fillProgram(HWND tree, int count) {
    HTREEITEM root = insertItem(tree, nullptr, "程序数据", 8);
    HTREEITEM windows = insertItem(tree, root, "窗口", 6), sets = insertItem(tree, root, "程序集", 3);
    HTREEITEM globals = insertItem(tree, root, "全局变量", 1), types = insertItem(tree, root, "自定义数据类型", 0);
    HTREEITEM commands = insertItem(tree, root, "Dll命令", 4);
    insertItem(tree, root, "常量表...", 9);
    insertItem(tree, root, "图片或图片组...", 11);
    insertItem(tree, root, "声音...", 10);
    HTREEITEM folder = insertItem(tree, root, "界面", 16);
    HTREEITEM set = nullptr;
    for (int made = 10, i = 0; made < count; ++made, ++i) {
        std::string name = "项目" + std::to_string(i);
        switch (i % 25) {
            case 0: set = insertItem(tree, sets, ("程序集" + name).c_str(), 3); break;
            case 21: insertItem(tree, windows, ("窗口" + name).c_str(), 6); break;
            case 22: insertItem(tree, globals, ("变量" + name).c_str(), 1); break;
            case 23: insertItem(tree, types, ("类型" + name).c_str(), 0); break;
            case 24: insertItem(tree, i % 50 == 24 ? folder : commands, ("命令" + name).c_str(), i % 50 == 24 ? 16 : 4);
                break;
            default: insertItem(tree, set, ("子程序" + name).c_str(), 2);
        }
    }
}

void fillProjectTree(benchmark::State& state, bool withPlugin) {
    BenchIde host;
    if (withPlugin) host.ide->start();
    HWND tree = host.ide->control({0xE81C, 129, 0, 1000, 1019});
    for (auto _ : state) {
        state.PauseTiming();
        SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
        state.ResumeTiming();
        fillProgram(tree, int(state.range(0)));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void projectTreeFillWithoutPlugin(benchmark::State& state) { fillProjectTree(state, false); }
void projectTreeFillWithPlugin(benchmark::State& state) { fillProjectTree(state, true); }

}  // namespace

BENCHMARK(projectTreeFillWithoutPlugin)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(projectTreeFillWithPlugin)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
