// Spline evaluation per interpolation type, reading a spline file's lines, and curve resampling.
#include <benchmark/benchmark.h>

#include <cmath>

#include "math/curve_catmull_rom.h"
#include "splines/spline.h"
#include "splines/spline_file.h"

namespace {

// Benchmarks spline evaluation for six interpolation types at two sizes, rereading a spline from
// its file lines, and resampling a 100-point Catmull-Rom curve. makeSpline places a point every
// 100 ms with values between 0 and 1, so 16 points end at 1500.
demomath::Spline makeSpline(int type, int points) {
    demomath::Spline spline;
    spline.setType(type);
    for (int i = 0; i < points; ++i) spline.addPoint(i * 100, 0.5f + 0.5f * std::sin(i * 0.3f));
    return spline;
}

// Arguments: interpolation type, number of points.
void splineValueAt(benchmark::State& state) {
    const demomath::Spline spline = makeSpline(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // span is lastTime + 1 so that t covers every millisecond from 0 to lastTime, stepping by 37.
    const int span = spline.lastTime() + 1;
    int t = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(spline.valueAt(t));
        t = (t + 37) % span;
    }
}
// Six types times two sizes gives twelve runs.
BENCHMARK(splineValueAt)->ArgsProduct({{0, 1, 2, 3, 4, 5}, {16, 4096}});

void splineFileRead(benchmark::State& state) {
    // The lines are made once outside the loop, so only the parsing is timed.
    const auto lines = demomath::splineFileLines(makeSpline(demomath::kCardinal, static_cast<int>(state.range(0))));
    for (auto _ : state) {
        demomath::Spline spline;
        demomath::readSplineFileLines(lines, spline);
        benchmark::DoNotOptimize(spline.pointCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(splineFileRead)->Arg(100)->Arg(10000);

void catmullRomResample(benchmark::State& state) {
    demomath::CatmullRomCurve source;
    for (int i = 0; i < 100; ++i) source.addPoint({std::cos(i * 0.2f) * i, std::sin(i * 0.2f) * i, i * 0.1f});
    source.finalize();
    for (auto _ : state) {
        demomath::CatmullRomCurve curve;
        // Copying first means every resample starts from the same 100 points.
        curve.copyFrom(source);
        curve.resample(100, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(curve.pointCount());
    }
}
BENCHMARK(catmullRomResample)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
