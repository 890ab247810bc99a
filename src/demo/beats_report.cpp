/*
 * Writes a script fragment from a song analysis: a bpm block with the grid's tempo and first beat,
 * a trigger block with one line per onset, the song's length, and the loudest moments as comments.
 * loudestMoments turns the RMS envelope into one-second mean powers. It then repeatedly picks the
 * strongest unclaimed window and claims every window that starts within apartMs of it, so the
 * moments lie apart.
 */
#include "demo/beats_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace democore {
namespace {

constexpr int kMomentMs = 1000;
constexpr int kShortestOnsetTriggerMs = 20;

std::string printed(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// "3:35.0"
std::string clock(int ms) {
    char buffer[32];
    // 215000 ms gives 3 minutes and 35.0 seconds; %04.1f pads seconds under ten, as in "05.0".
    std::snprintf(buffer, sizeof buffer, "%d:%04.1f", ms / 60000, (ms % 60000) / 1000.0);
    return buffer;
}

std::string beatBlock(const SongAnalysis& analysis) {
    // Needs both a found grid and at least one beat, because the offset is the first beat's time.
    if (!analysis.grid.found() || analysis.beats.empty()) return "; no steady beat was found in the song\n";
    return "; the song's tempo and its first beat (ms)\n"
           "bpm song\n"
           "{\n"
           "    bpm = " +
           printed("%.2f", analysis.grid.bpm) +
           "\n"
           "    offset = " +
           std::to_string(analysis.beats.front()) +
           "\n"
           "}\n";
}

std::string onsetBlock(const SongAnalysis& analysis) {
    if (analysis.onsets.empty()) return "; no onsets were found in the song\n";
    std::string text =
        "; the song's onsets: time, length (to the next onset, at most " + std::to_string(kLongestOnsetTriggerMs) +
        " ms) and power (the onset's strength, 1 for the strongest)\n"
        "trigger onsets\n"
        "{\n";
    for (std::size_t i = 0; i < analysis.onsets.size(); ++i) {
        const SongOnset& onset = analysis.onsets[i];
        // The last onset runs to the song's end.
        const int next = i + 1 < analysis.onsets.size() ? analysis.onsets[i + 1].timeMs : analysis.lengthMs;
        // Onsets at 1000 and 1005 give 5, which is raised to 20; a gap wider than
        // kLongestOnsetTriggerMs is cut down to it.
        const int length = std::clamp(next - onset.timeMs, kShortestOnsetTriggerMs, kLongestOnsetTriggerMs);
        // Rounded to two decimals with a floor of 0.01, so a weak onset still writes a nonzero
        // power.
        const double power = std::max(0.01, std::round(onset.strength * 100.0) / 100.0);
        text += "    " + std::to_string(onset.timeMs) + " " + std::to_string(length) + " " + printed("%.2f", power) + "\n";
    }
    return text + "}\n";
}

}  // namespace

std::vector<LoudMoment> loudestMoments(const SongAnalysis& analysis, std::size_t count, int apartMs) {
    const int step = analysis.envelopeStepMs;
    const std::vector<float>& rms = analysis.envelope;
    if (step <= 0 || rms.empty()) return {};
    // Mean power over a second from each step on.
    const std::size_t span = std::max<std::size_t>(1, static_cast<std::size_t>(kMomentMs / step));
    std::vector<double> power;
    double sum = 0.0;
    for (std::size_t i = 0; i < rms.size(); ++i) {
        sum += static_cast<double>(rms[i]) * rms[i];
        // Sliding window: the square that leaves the window is taken off the sum.
        if (i >= span) sum -= static_cast<double>(rms[i - span]) * rms[i - span];
        // One power per full window, clamped at 0 against rounding; power[k] covers steps k to
        // k+span-1, so it has span-1 fewer entries than rms.
        if (i + 1 >= span) power.push_back(std::max(0.0, sum) / static_cast<double>(span));
    }
    std::vector<LoudMoment> moments;
    std::vector<bool> taken(power.size(), false);
    while (moments.size() < count) {
        std::size_t best = power.size();
        for (std::size_t i = 0; i < power.size(); ++i)
            if (!taken[i] && (best == power.size() || power[i] > power[best])) best = i;
        // Stops early when every window is claimed or only silence is left, since log10 of 0 would
        // be minus infinity.
        if (best == power.size() || power[best] <= 0.0) break;
        const int start = static_cast<int>(best * static_cast<std::size_t>(step));
        // 10·log10 of the mean power; with full scale at 1, a power of 0.01 gives -20 dBFS.
        moments.push_back({start, 10.0 * std::log10(power[best])});
        for (std::size_t i = 0; i < power.size(); ++i)
            if (std::abs(static_cast<long long>(i * static_cast<std::size_t>(step)) - start) < apartMs) taken[i] = true;
    }
    return moments;
}

std::string beatsScriptFragment(const SongAnalysis& analysis, const std::string& songPath) {
    std::string text = "; timing of " + songPath + ", found by listening to it (--beats)\n";
    text += beatBlock(analysis);
    text += "\n";
    text += onsetBlock(analysis);
    text += "\n";
    text += "; song length " + std::to_string(analysis.lengthMs) + " ms (" + clock(analysis.lengthMs) + ")\n";
    // Uses the count and spacing defaults declared in the header.
    const std::vector<LoudMoment> moments = loudestMoments(analysis);
    if (!moments.empty()) {
        text += "; loudest moments (a second's RMS of the mix, loudest first):\n";
        for (const LoudMoment& moment : moments)
            text += ";   " + std::to_string(moment.timeMs) + " ms (" + clock(moment.timeMs) + ") " +
                    printed("%.1f", moment.dbfs) + " dBFS\n";
    }
    return text;
}

}  // namespace democore
