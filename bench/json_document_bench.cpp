// Parsing a large JSON document, of ASCII text or with Chinese text.
#include <benchmark/benchmark.h>

#include <string>

#include "data/json_document.h"

namespace {

// About `bytes` of an array of objects with strings, numbers, booleans and
// nested arrays; `gbk` puts Chinese text in every entry.
std::string documentOf(size_t bytes, bool gbk) {
    std::string text = "[";
    for (int i = 0; text.size() < bytes; ++i)
        text += "{\"eName\":\"Component" + std::to_string(i) + "\",\"cName\":\"" + (gbk ? "按钮" : "Knopf") +
                std::to_string(i) + "\",\"iCons\":\"icons/c" + std::to_string(i % 97) +
                ".png\",\"size\":[16,16],\"weight\":1.5e2,\"visible\":true,\"tags\":[\"a\",\"b\",null]},";
    text.back() = ']';
    return text;
}

void parseDocument(benchmark::State& state, bool gbk) {
    const std::string text = documentOf(10 * 1000 * 1000, gbk);
    for (auto _ : state) {
        JsonDocument document;
        int code = 1;
        document.parse(text, false, &code);
        if (code != 0) state.SkipWithError("the document did not parse");
        benchmark::DoNotOptimize(document.root());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void parseAsciiDocument(benchmark::State& state) { parseDocument(state, false); }
void parseGbkDocument(benchmark::State& state) { parseDocument(state, true); }
BENCHMARK(parseAsciiDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(parseGbkDocument)->Unit(benchmark::kMillisecond);

}  // namespace
