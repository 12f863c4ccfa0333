// A fresh IDE folder for a benchmark: the plug-in module and the theme tree
// of the build linked (copied on Windows) into a temporary folder, removed at
// the end.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <filesystem>
#include <memory>
#include <string>

#include "sim_ide.h"

struct BenchIde {
    std::string folder;
    std::unique_ptr<trvsim::SimIde> ide;

    BenchIde() {
        namespace fs = std::filesystem;
        fs::path built(TRV_IDE_DIR);
#ifdef _WIN32
        // Wine gives process ids again: the time tells runs apart.
        static int made = 0;
        folder = (fs::temp_directory_path() / ("tarvolin-bench-" + std::to_string(GetCurrentProcessId()) + "-" +
                                               std::to_string(GetTickCount64()) + "-" + std::to_string(++made)))
                     .string();
        fs::create_directories(folder);
        fs::copy(built / "lib", folder + "/lib", fs::copy_options::recursive);
#else
        char pattern[] = "/tmp/tarvolin-bench-XXXXXX";
        folder = mkdtemp(pattern);
        fs::create_directory(folder + "/lib");
        fs::create_symlink(built / "lib/Tarvolin.fne", folder + "/lib/Tarvolin.fne");
        fs::create_directory_symlink(built / "lib/Tarvolin", folder + "/lib/Tarvolin");
#endif
        ide = std::make_unique<trvsim::SimIde>(folder);
    }
    ~BenchIde() {
        ide.reset();
        // Under Wine a module the plug-in loaded from the folder (an engine
        // it carries) can still be held: what stays behind stays in the
        // temporary folder.
        std::error_code held;
        std::filesystem::remove_all(folder, held);
    }
};
