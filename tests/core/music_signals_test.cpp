// The music signals against the song they come from: the spectrum against an independent FFT
// (numpy's, in a Python child), the band levels and loudness against the tones that made them,
// the onset and beat signals against an analysis, and the smoothed and integrated spectra.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/music_signals.h"
#include "core/song_analysis_service.h"
#include "support/scratch_folder.h"
#include "support/test_songs.h"

using democore::MusicSignals;
using democore::SongAnalysis;
using democore::SongAnalysisService;
using democore::SongSamples;

namespace {

constexpr int kRate = 44100;

// A chord of three tones under a little noise, its loudness changing over three seconds, as
// 16-bit samples, so the test and Python read exactly the same numbers.
void writeRichSong(const std::string& path) {
    std::vector<float> samples(2 * 3 * kRate);
    unsigned noise = 1;
    for (std::size_t i = 0; i < samples.size() / 2; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double swell = 0.5 + 0.5 * std::sin(2 * M_PI * 0.5 * t);
        noise = noise * 1103515245u + 12345u;
        const double hiss = 0.02 * (static_cast<double>((noise >> 16) & 0x7fff) / 32768.0 - 0.5);
        const double chord = 0.3 * std::sin(2 * M_PI * 110 * t) + 0.2 * std::sin(2 * M_PI * 1250 * t) +
                             0.1 * std::sin(2 * M_PI * 7000 * t);
        samples[2 * i] = static_cast<float>(swell * chord + hiss);
        samples[2 * i + 1] = static_cast<float>(swell * chord - hiss);
    }
    testsongs::writeSamples(path, kRate, 2, SF_FORMAT_WAV | SF_FORMAT_PCM_16, samples);
}

// numpy's magnitudes of the last 2048 mono samples before each time, |X_k| / 1024 for k < 1024.
std::vector<std::vector<float>> numpySpectra(const std::string& song, const std::vector<int>& timesMs) {
    std::ostringstream times;
    for (int t : timesMs) times << t << ' ';
    std::ofstream("reference.py") << R"(import sys, wave, numpy as np
w = wave.open(sys.argv[1], 'rb')
frames = np.frombuffer(w.readframes(w.getnframes()), dtype='<i2').reshape(-1, w.getnchannels())
mono = frames.astype(np.float64).mean(axis=1) / 32768.0
for ms in sys.argv[2:]:
    end = int(ms) * w.getframerate() // 1000
    block = mono[end - 2048:end]
    print(' '.join('%.7f' % m for m in np.abs(np.fft.rfft(block))[:1024] / 1024))
)";
    const std::string command = "/usr/bin/python3 reference.py " + song + " " + times.str() + " > reference.txt";
    EXPECT_EQ(std::system(command.c_str()), 0) << "python3 with numpy is needed";
    std::ifstream in("reference.txt");
    std::vector<std::vector<float>> spectra;
    for (std::string line; std::getline(in, line);) {
        std::istringstream values(line);
        spectra.emplace_back();
        for (float v; values >> v;) spectra.back().push_back(v);
    }
    return spectra;
}

class MusicSignalsTest : public ::testing::Test {
protected:
    void SetUp() override {
        MusicSignals::instance().clear();
        SongAnalysisService::instance().resetForTests();
    }
    void TearDown() override {
        MusicSignals::instance().clear();
        SongAnalysisService::instance().resetForTests();
    }
    const ScratchFolder folder_;
};

// A steady tone of amplitude a at f Hz, as samples.
SongSamples tone(double hz, double amplitude, double seconds) {
    SongSamples song;
    song.sampleRate = kRate;
    song.mono.resize(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < song.mono.size(); ++i)
        song.mono[i] = static_cast<float>(amplitude * std::sin(2 * M_PI * hz * static_cast<double>(i) / kRate));
    return song;
}

}  // namespace

TEST_F(MusicSignalsTest, TheSpectrumMatchesAnIndependentFftAtThreeMoments) {
    writeRichSong("song.wav");
    MusicSignals& signals = MusicSignals::instance();
    signals.load("song.wav");
    signals.waitForSong();
    ASSERT_TRUE(signals.hasSong());
    const std::vector<int> moments = {700, 1500, 2900};
    const std::vector<std::vector<float>> reference = numpySpectra("song.wav", moments);
    ASSERT_EQ(reference.size(), moments.size());
    // float32 against float64 sums over 2048 samples: well within a ten-thousandth of full scale.
    constexpr float kTolerance = 1e-4f;
    for (std::size_t m = 0; m < moments.size(); ++m) {
        SCOPED_TRACE("at " + std::to_string(moments[m]) + " ms");
        const std::vector<float> bins = signals.spectrumAt(moments[m]);
        ASSERT_EQ(bins.size(), reference[m].size());
        float worst = 0.0f;
        for (std::size_t k = 0; k < bins.size(); ++k) worst = std::max(worst, std::abs(bins[k] - reference[m][k]));
        EXPECT_LT(worst, kTolerance);
        // The chord's three tones stand out where they are.
        for (double hz : {110.0, 1250.0, 7000.0}) {
            const auto bin = static_cast<std::size_t>(std::lround(hz * MusicSignals::kWindow / kRate));
            EXPECT_GT(bins[bin], 20 * bins[bin + 40]) << hz << " Hz";
        }
    }
}

// A full-scale tone reads about 1 in its band and 0.71 as loudness; the other bands stay low.
TEST_F(MusicSignalsTest, BandsAndLoudnessReadTheirTones) {
    struct Case {
        double hz;
        const char* loud;
    };
    for (const Case& c : {Case{100, "bass"}, Case{1000, "mid"}, Case{8000, "treble"}}) {
        SCOPED_TRACE(c.loud);
        MusicSignals& signals = MusicSignals::instance();
        signals.useSongForTests(tone(c.hz, 1.0, 1.0));
        for (const std::string band : {"bass", "mid", "treble"}) {
            const float level = *signals.valueAt(band, 500);
            if (band == c.loud) {
                EXPECT_NEAR(level, 1.0f, 0.2f) << band;
            } else {
                EXPECT_LT(level, 0.1f) << band;
            }
        }
        EXPECT_NEAR(*signals.valueAt("loudness", 500), 0.707f, 0.01f);
        // Before the song there is silence; past its end too.
        EXPECT_EQ(*signals.valueAt("loudness", 0), 0.0f);
        EXPECT_EQ(*signals.valueAt("loudness", 1100), 0.0f);
    }
    EXPECT_FALSE(MusicSignals::instance().valueAt("volume", 500).has_value());
}

// Onsets pulse and fall by half every 100 ms; the beat and bar phases follow the grid.
TEST_F(MusicSignalsTest, OnsetAndBeatFollowTheAnalysis) {
    SongAnalysis analysis;
    analysis.lengthMs = 10000;
    analysis.grid.bpm = 120.0;  // a beat every 500 ms
    analysis.grid.phaseMs = 100.0;
    analysis.grid.barPhase = 1;
    analysis.onsets = {{1000, 0.8f}, {2000, 0.5f}};
    analysis.placeBeats();
    SongAnalysisService::instance().showForTests(analysis);
    const MusicSignals& signals = MusicSignals::instance();
    struct Case {
        int ms;
        float onset, beat, bar;
    };
    // Beats fall at 100, 600, 1100 ... ms; those at 600, 2600 ... open bars.
    for (const Case& c : {Case{900, 0.0f, 0.6f, 0.15f}, Case{1000, 0.8f, 0.8f, 0.2f}, Case{1100, 0.4f, 0.0f, 0.25f},
                          Case{1300, 0.1f, 0.4f, 0.35f}, Case{2000, 0.5f, 0.8f, 0.7f}, Case{2600, 0.0078f, 0.0f, 0.0f}}) {
        SCOPED_TRACE(c.ms);
        EXPECT_NEAR(*signals.valueAt("onset", c.ms), c.onset, 1e-3f);
        EXPECT_NEAR(*signals.valueAt("beat", c.ms), c.beat, 1e-3f);
        EXPECT_NEAR(*signals.valueAt("bar", c.ms), c.bar, 1e-3f);
    }
}

// The smoothed spectrum follows the spectrum a tenth of the way a 60th of a second, the same over
// one long frame as over many short ones; the integrated one grows by the smoothed per second.
TEST_F(MusicSignalsTest, SmoothedAndIntegratedSpectraMoveWithTimeNotFrames) {
    MusicSignals& signals = MusicSignals::instance();
    SongSamples song = tone(1000, 1.0, 4.0);
    std::fill(song.mono.begin(), song.mono.begin() + kRate, 0.0f);  // silent first second
    const auto bin = static_cast<std::size_t>(std::lround(1000.0 * MusicSignals::kWindow / kRate));

    const auto smoothedAfter = [&](int frameMs) {
        signals.useSongForTests(song);
        for (int t = 1000; t <= 1100; t += frameMs) signals.frame(t);
        return signals.values();
    };
    const democore::MusicSignalValues fine = smoothedAfter(10);
    const democore::MusicSignalValues coarse = smoothedAfter(50);
    const float full = fine.spectrum[bin];
    ASSERT_GT(full, 0.5f);
    // 100 ms after the tone began the spectrum is full but the smoothed one only part way.
    const float expected = full * (1.0f - std::pow(0.9f, 6.0f));
    EXPECT_NEAR(fine.smoothed[bin], expected, 0.1f * full);
    EXPECT_NEAR(coarse.smoothed[bin], fine.smoothed[bin], 0.1f * full);
    EXPECT_GT(fine.integrated[bin], 0.0f);
    EXPECT_LT(fine.integrated[bin], 0.1f * full);
    // A jump starts the smoothing again from the spectrum; the integral keeps what it had.
    const float integrated = signals.values().integrated[bin];
    signals.frame(3000);
    EXPECT_EQ(signals.values().smoothed[bin], signals.values().spectrum[bin]);
    EXPECT_GE(signals.values().integrated[bin], integrated);
}
