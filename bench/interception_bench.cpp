// SendMessageA in the simulated IDE: unhooked (a message no rule watches, and
// one that rules watch); hooked, a message no rule watches; hooked, a
// watched message to a window no rule watches; hooked, a watched message to
// a watched window with its mirror update; and an item inserted into the
// host's variable tree, unhooked and hooked (the dispatcher starts the
// variable walk's thread on each, which ends at once while a walk runs).
#include <benchmark/benchmark.h>

#include <commctrl.h>

#include "bench_ide.h"

namespace {

struct Ide : BenchIde {
    HWND plain, otherCombo, navigation;

    explicit Ide(bool withPlugin) {
        if (withPlugin) ide->start();
        plain = ide->control({0xE81E, 130, 0, 1000, 1011});
        otherCombo = ide->control({0xE81E, 130, 0, 1000, 1167});
        navigation = ide->control({0xE81B, 135, 629});
        for (HWND combo : {otherCombo, navigation})
            for (const char* item : {"窗口程序集_启动窗口", "子程序1", "子程序2"})
                SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
};

void unhooked(benchmark::State& state) {
    Ide host(false);
    for (auto _ : state) benchmark::DoNotOptimize(SendMessageA(host.plain, WM_GETTEXTLENGTH, 0, 0));
}

// The same call as hookedWatchedMessageOtherWindow, without the plug-in.
void unhookedWatchedMessage(benchmark::State& state) {
    Ide host(false);
    for (auto _ : state) benchmark::DoNotOptimize(SendMessageA(host.otherCombo, CB_SETCURSEL, 1, 0));
}

void hookedUnwatchedMessage(benchmark::State& state) {
    Ide host(true);
    for (auto _ : state) benchmark::DoNotOptimize(SendMessageA(host.plain, WM_GETTEXTLENGTH, 0, 0));
}

void hookedWatchedMessageOtherWindow(benchmark::State& state) {
    Ide host(true);
    for (auto _ : state) benchmark::DoNotOptimize(SendMessageA(host.otherCombo, CB_SETCURSEL, 1, 0));
}

void hookedWatchedMessageWithMirror(benchmark::State& state) {
    Ide host(true);
    for (auto _ : state) benchmark::DoNotOptimize(SendMessageA(host.navigation, CB_SETCURSEL, 1, 0));
}

void insertVariables(benchmark::State& state, bool withPlugin) {
    Ide host(withPlugin);
    HWND tree = host.ide->control({0xE81E, 130, 0, 1000, 1109});
    char text[] = "计数";
    TVINSERTSTRUCTA insert{};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = text;
    for (auto _ : state) benchmark::DoNotOptimize(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
}

void unhookedVariableTreeInsertion(benchmark::State& state) { insertVariables(state, false); }

void hookedVariableTreeInsertion(benchmark::State& state) { insertVariables(state, true); }

}  // namespace

BENCHMARK(unhookedVariableTreeInsertion);
BENCHMARK(hookedVariableTreeInsertion);
BENCHMARK(unhooked);
BENCHMARK(unhookedWatchedMessage);
BENCHMARK(hookedUnwatchedMessage);
BENCHMARK(hookedWatchedMessageOtherWindow);
BENCHMARK(hookedWatchedMessageWithMirror);
