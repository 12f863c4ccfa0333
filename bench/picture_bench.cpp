// Drawing the demo's last moment as a picture, and writing it as a PNG.
#include <benchmark/benchmark.h>

#include <sstream>

#include "bench_ide.h"
#include "picture.h"
#include "scenario.h"

namespace {

struct DemoIde : BenchIde {
    DemoIde() {
        std::ostringstream out, errors;
        if (trvsim::playScenario(*ide, trvsim::demoScenario, trvsim::SnapshotFormat::Text, out, errors) != 0)
            throw std::runtime_error("the demo did not play: " + errors.str());
    }
};

void drawDemoPicture(benchmark::State& state) {
    DemoIde demo;
    trvsim::Picture picture;
    std::string error;
    for (auto _ : state)
        if (!trvsim::drawPicture(picture, error)) state.SkipWithError(error.c_str());
}

void drawAndWriteDemoPicture(benchmark::State& state) {
    DemoIde demo;
    std::string path = demo.folder + "/demo.png", error;
    for (auto _ : state)
        if (!trvsim::writePicture(path, error)) state.SkipWithError(error.c_str());
}

}  // namespace

BENCHMARK(drawDemoPicture)->Unit(benchmark::kMillisecond);
BENCHMARK(drawAndWriteDemoPicture)->Unit(benchmark::kMillisecond);
