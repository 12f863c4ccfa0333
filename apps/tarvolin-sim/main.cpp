// tarvolin-sim: the simulated host IDE. Loads the plug-in from lib\ of its
// run directory, plays a scenario and prints what the plug-in shows.
#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "scenario.h"
#include "sim_ide.h"

namespace {

int usage() {
    std::cerr << "usage: tarvolin-sim [--json] [--png FILE] [--run-dir FOLDER] [SCENARIO | -]\n"
                 "       tarvolin-sim [--json] [--run-dir FOLDER] --batch OUTPUT-FOLDER SCENARIO...\n"
                 "Plays SCENARIO (a file, or - for standard input), or the demo when none is given.\n"
                 "--png writes a picture of the IDE after the scenario to FILE (Linux builds).\n"
                 "--batch plays each SCENARIO in a fresh IDE and writes what it prints to NAME.out and\n"
                 "NAME.err in OUTPUT-FOLDER, its exit code to NAME.rc.\n";
    return 2;
}

// The folder of this program, as a path of the platform's files.
std::string executableFolder() {
    char path[4096];
#if defined(_WIN32)
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string self(path, length < sizeof path ? length : 0);
    return self.substr(0, self.rfind('\\'));
#else
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string self(path, length > 0 ? size_t(length) : 0);
    return self.substr(0, self.rfind('/'));
#endif
}

bool readText(const std::string& path, std::string& text) {
    std::ostringstream content;
    if (path == "-") {
        content << std::cin.rdbuf();
    } else {
        std::ifstream file(std::filesystem::path(path), std::ios::binary);
        if (!file) return false;
        content << file.rdbuf();
    }
    text = content.str();
    return true;
}

// Everything below a folder, as paths relative to it.
std::set<std::filesystem::path> contentOf(const std::filesystem::path& folder) {
    std::set<std::filesystem::path> found;
    for (auto& entry : std::filesystem::recursive_directory_iterator(folder))
        found.insert(entry.path().lexically_relative(folder));
    return found;
}

// Removes what was added below the folder since `kept` was taken, so that
// the next IDE starts in the folder as the first one found it.
bool removeAddedContent(const std::filesystem::path& folder, const std::set<std::filesystem::path>& kept) {
    std::error_code failed;
    for (auto& added : contentOf(folder))
        if (!kept.count(added) && std::filesystem::exists(folder / added, failed)) {
            std::filesystem::remove_all(folder / added, failed);
            if (failed) {
                std::cerr << "tarvolin-sim: cannot remove " << (folder / added).string() << ": " << failed.message()
                          << "\n";
                return false;
            }
        }
    return true;
}

int playBatch(const std::string& runFolder, const std::filesystem::path& outputFolder,
              const std::vector<std::string>& scenarioPaths, trvsim::SnapshotFormat format) {
    std::filesystem::create_directories(outputFolder);
    std::filesystem::path run(runFolder);
    std::set<std::filesystem::path> pristine = contentOf(run);
    int worst = 0;
    for (const std::string& path : scenarioPaths) {
        std::string scenario;
        std::string name = std::filesystem::path(path).stem().string();
        std::ofstream out(outputFolder / (name + ".out"), std::ios::binary);
        std::ofstream errors(outputFolder / (name + ".err"), std::ios::binary);
        int result = 2;
        if (!readText(path, scenario)) {
            errors << "tarvolin-sim: cannot read " << path << "\n";
        } else {
            trvsim::SimIde ide(runFolder);
            result = trvsim::playScenario(ide, scenario, format, out, errors);
        }
        std::ofstream(outputFolder / (name + ".rc"), std::ios::binary) << result << "\n";
        std::cout << name << ": " << result << std::endl;
        worst = std::max(worst, result);
        if (!removeAddedContent(run, pristine)) return 2;
    }
    return worst;
}

}  // namespace

int main(int argc, char** argv) {
    trvsim::SnapshotFormat format = trvsim::SnapshotFormat::Text;
    std::string runFolder = executableFolder();
    std::string scenarioPath;
    std::string batchFolder;
    std::string picturePath;
    std::vector<std::string> batch;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--json")
            format = trvsim::SnapshotFormat::Json;
        else if (argument == "--run-dir" && i + 1 < argc)
            runFolder = argv[++i];
        else if (argument == "--png" && i + 1 < argc)
            picturePath = argv[++i];
        else if (argument == "--batch" && i + 1 < argc && scenarioPath.empty())
            batchFolder = argv[++i];
        else if (!batchFolder.empty() && argument[0] != '-')
            batch.push_back(argument);
        else if (scenarioPath.empty() && (argument == "-" || argument[0] != '-'))
            scenarioPath = argument;
        else
            return usage();
    }
    if (!batchFolder.empty())
        return batch.empty() || !picturePath.empty() ? usage() : playBatch(runFolder, batchFolder, batch, format);

    std::string scenario = trvsim::demoScenario;
    if (!scenarioPath.empty() && !readText(scenarioPath, scenario)) {
        std::cerr << "tarvolin-sim: cannot read " << scenarioPath << "\n";
        return 2;
    }
    trvsim::SimIde ide(runFolder);
    int result = trvsim::playScenario(ide, scenario, format, std::cout, std::cerr);
    return picturePath.empty() || trvsim::writePictureFile(picturePath, std::cerr) ? result : 2;
}
