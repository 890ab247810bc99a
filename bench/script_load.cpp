// Script loading speed: a generated script of 100,000 lines, loaded and applied in full, beside
// merely reading the same file's lines. Reports lines per second for both.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/inert_production.h"
#include "base/text_file.h"
#include "script/script_loader.h"

namespace {

// The file is built once per process and then shared: generateScript makes exactly kLines lines,
// writeScriptOnce writes them to kPath in the working folder, and both benchmarks read that one
// file. The script benchmark loads it with a fresh ScriptLoader every iteration into a QuietDemo
// that is reused across iterations. main refuses to run when the generator's count is not kLines,
// and deletes the file after the runs.
constexpr int kLines = 100000;
const char* const kPath = "bench_script.txt";

// A demo that takes what the script hands it and does nothing else.
class QuietDemo : public democore::InertProduction {
public:
    // Timeline entries are only counted; all other script content goes to the inherited
    // InertProduction.
    void addTimelineEntry(const std::string&, int, int, int) override { ++entries; }
    int entries = 0;
};

// The mix of a real script: parameter namespaces of every type with comments and indentation,
// trigger lists, events, textures and timeline entries. Every name is unique, so the load logs
// nothing but its first and last line.
std::vector<std::string> generateScript() {
    std::vector<std::string> lines;
    int block = 0;
    auto fits = [&](int size) { return static_cast<int>(lines.size()) + size <= kLines; };
    // One block is 70 lines: 3 opening lines, 36 parameters, the closing brace, 15 trigger lines,
    // 5 event lines, 5 texture lines, 4 timeline lines and a blank line. That gives 1428 blocks
    // (99,960 lines), and the 40 lines left are padding.
    while (fits(70)) {
        const std::string id = std::to_string(block++);
        lines.push_back("; section " + id);
        lines.push_back("namespace scene" + id);
        lines.push_back("{");
        const char* kinds[] = {"float f{} = 0.125;",
                               "int i{} = 42;",
                               "vector3 v{} = 1.0 -2.5 3.25;",
                               "color3 c{} = 0.9 0.95 1.0;",
                               "color4 k{} = 1.0 0.96 0.88 0.9;",
                               "range r{} = 4000 9000;",
                               "bool b{} = true;",
                               "blendmode m{} = gl_one;",
                               "string s{} = Hello Winter Sea;"};
        // 36 is four rounds of the nine kinds, and the index i makes names such as f0, f9 and f18
        // unique within the namespace.
        for (int i = 0; i < 36; ++i) {
            std::string line = std::string("\t") + kinds[i % 9];
            line.replace(line.find("{}"), 2, std::to_string(i));
            lines.push_back(line);
        }
        lines.push_back("}");
        lines.push_back("trigger hits" + id);
        lines.push_back("{");
        // Trigger times run 0, 1000, … 11000.
        for (int i = 0; i < 12; ++i) lines.push_back("\t" + std::to_string(i * 1000) + " 250 0.5");
        lines.push_back("}");
        lines.push_back("event moment" + id);
        for (const char* line : {"{", "\ttime = 12000;", "\tlength = 4000;", "}"}) lines.push_back(line);
        lines.push_back("texture image" + id + ".png");
        for (const char* line : {"{", "\tfilter = nearest;", "\tmipmap = true;", "}"}) lines.push_back(line);
        lines.push_back("timeline");
        for (const char* line : {"{", "\tvelmora 0 60000", "}"}) lines.push_back(line);
        lines.push_back("");
    }
    while (fits(1)) lines.push_back("# padding");
    return lines;
}

// The static flag makes whichever benchmark runs first write the file.
void writeScriptOnce(benchmark::State& state) {
    static bool written = false;
    if (written) return;
    const std::vector<std::string> lines = generateScript();
    if (!democore::writeLines(kPath, lines)) state.SkipWithError("cannot write the generated script");
    written = true;
}

void BM_ReadLines(benchmark::State& state) {
    writeScriptOnce(state);
    // The vector is reused, so the counters below use the size from the last read.
    std::vector<std::string> lines;
    for (auto _ : state) {
        if (!democore::readLines(kPath, lines, false)) state.SkipWithError("cannot read the script");
        benchmark::DoNotOptimize(lines.data());
    }
    state.counters["lines"] = static_cast<double>(lines.size());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}

void BM_ScriptLoad(benchmark::State& state) {
    writeScriptOnce(state);
    QuietDemo demo;
    for (auto _ : state) {
        democore::ScriptLoader loader;
        benchmark::DoNotOptimize(loader.load(kPath, demo));
    }
    // The line count comes from kLines, which main has already checked against the generator.
    state.counters["lines"] = kLines;
    state.SetItemsProcessed(state.iterations() * kLines);
}

}  // namespace

BENCHMARK(BM_ReadLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScriptLoad)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // A generator that drifted from kLines would make both lines-per-second figures wrong.
    if (generateScript().size() != static_cast<std::size_t>(kLines)) {
        std::fprintf(stderr, "generated script does not have %d lines\n", kLines);
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(kPath);
    return 0;
}
