// The music signals' cost a frame on one core: the spectrum of the last 2048 samples of the
// production's song, loudness, bands, onset and beat phases, and the smoothed and integrated
// spectra, at 60 frames a second through the song. The limit we hold it to is 0.5 ms a frame.
#include <benchmark/benchmark.h>

#include <string>

#include "core/music_signals.h"

namespace {

using democore::MusicSignals;

void loadSong() {
    static bool loaded = false;
    if (loaded) return;
    MusicSignals::instance().load(std::string(ENGINE_SOURCE_DIR) + "/data/audio/vantrelle.ogg");
    MusicSignals::instance().waitForSong();
    loaded = true;
}

void BM_SignalsFrame(benchmark::State& state) {
    loadSong();
    MusicSignals& signals = MusicSignals::instance();
    int t = 10000;
    for (auto _ : state) {
        signals.frame(t);
        benchmark::DoNotOptimize(signals.values().smoothed.data());
        t = t >= 200000 ? 10000 : t + 16;
    }
}
BENCHMARK(BM_SignalsFrame)->Unit(benchmark::kMicrosecond);

// One signal for a parameter, measured on its own (a parameter reads it at any time).
void BM_SignalValueForAParameter(benchmark::State& state) {
    loadSong();
    const MusicSignals& signals = MusicSignals::instance();
    int t = 10000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(signals.valueAt("bass", t));
        t = t >= 200000 ? 10000 : t + 16;
    }
}
BENCHMARK(BM_SignalValueForAParameter)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
