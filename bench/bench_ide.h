// A fresh IDE folder for a benchmark: the plug-in module and the theme tree
// of the build linked into a temporary folder, removed at the end.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "sim_ide.h"

struct BenchIde {
    std::string folder;
    std::unique_ptr<trvsim::SimIde> ide;

    BenchIde() {
        namespace fs = std::filesystem;
        char pattern[] = "/tmp/tarvolin-bench-XXXXXX";
        folder = mkdtemp(pattern);
        fs::create_directory(folder + "/lib");
        fs::create_symlink(std::string(TRV_IDE_DIR) + "/lib/Tarvolin.fne", folder + "/lib/Tarvolin.fne");
        fs::create_directory_symlink(std::string(TRV_IDE_DIR) + "/lib/Tarvolin", folder + "/lib/Tarvolin");
        ide = std::make_unique<trvsim::SimIde>(folder);
    }
    ~BenchIde() {
        ide.reset();
        std::filesystem::remove_all(folder);
    }
};
