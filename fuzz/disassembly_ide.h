// The IDE both disassembly fuzz targets send to: the simulated IDE in a run
// folder of its own with the plug-in started, debugging a program.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "sim_ide.h"

namespace fuzzcase {

struct FuzzIde {
    std::unique_ptr<trvsim::SimIde> ide;
    HWND main = nullptr;
    DWORD debuggee = 0;
};

inline FuzzIde& fuzzIde() {
    static FuzzIde* made = [] {
        char pattern[] = "/tmp/tarvolin-fuzz-XXXXXX";
        std::string folder = mkdtemp(pattern);
        std::filesystem::create_directory(folder + "/lib");
        std::filesystem::create_symlink(FUZZ_PLUGIN, folder + "/lib/Tarvolin.fne");
        std::filesystem::create_directory_symlink(FUZZ_THEME, folder + "/lib/Tarvolin");
        auto* fuzz = new FuzzIde;
        fuzz->ide = std::make_unique<trvsim::SimIde>(folder);
        if (fuzz->ide->start() != 1 || !fuzz->ide->startDebugging("C:\\EIDE\\x\\a.TMP")) __builtin_trap();
        fuzz->main = fuzz->ide->mainWindow();
        fuzz->debuggee = fuzz->ide->debugRun().process.dwProcessId;
        return fuzz;
    }();
    return *made;
}

}  // namespace fuzzcase
