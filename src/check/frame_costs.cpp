/*
 * Each frame's CPU and GPU milliseconds are added into a sum for the second of demo time the frame
 * falls in. The sums are then turned into per-frame means, and only the heaviest few become notes
 * in the report. addCpu and addGpu count frames separately, so a second can hold CPU frames and no
 * GPU frames when timer queries are missing.
 */
#include "check/frame_costs.h"

#include <algorithm>
#include <cstdio>

namespace democheck {
namespace {

// Floors instead of truncating toward zero, so negative times fall in the second before zero: 999
// ms gives 0, -1 ms and -1000 ms give -1, and -1001 ms gives -2.
int secondOf(int timeMs) { return timeMs >= 0 ? timeMs / 1000 : -1 - (-timeMs - 1) / 1000; }

}  // namespace

void FrameCosts::addCpu(int timeMs, double milliseconds) {
    Sums& sums = seconds_[secondOf(timeMs)];
    ++sums.cpuFrames;
    sums.cpu += milliseconds;
}

void FrameCosts::addGpu(int timeMs, double milliseconds) {
    Sums& sums = seconds_[secondOf(timeMs)];
    ++sums.gpuFrames;
    sums.gpu += milliseconds;
}

std::vector<FrameCosts::Second> FrameCosts::heaviest(std::size_t count) const {
    std::vector<Second> seconds;
    for (const auto& [second, sums] : seconds_) {
        Second s;
        s.second = second;
        // The larger count stands for the second's frames, because a frame may lack a GPU time;
        // gpuMs stays empty when no GPU time fell in this second.
        s.frames = std::max(sums.cpuFrames, sums.gpuFrames);
        if (sums.cpuFrames > 0) s.cpuMs = sums.cpu / sums.cpuFrames;
        if (sums.gpuFrames > 0) s.gpuMs = sums.gpu / sums.gpuFrames;
        seconds.push_back(s);
    }
    // Stable, so seconds of equal cost keep the map's ascending time order.
    std::stable_sort(seconds.begin(), seconds.end(),
                     [](const Second& a, const Second& b) { return a.heavier() > b.heavier(); });
    if (seconds.size() > count) seconds.resize(count);
    return seconds;
}

void auditCosts(Report& report, const FrameCosts& costs) {
    for (const FrameCosts::Second& s : costs.heaviest(kHeaviestSeconds)) {
        char text[160];
        if (s.gpuMs) {
            std::snprintf(text, sizeof text, "second %d (from %d ms): GPU %.1f ms, CPU %.1f ms a frame", s.second,
                          s.second * 1000, *s.gpuMs, s.cpuMs);
        } else {
            std::snprintf(text, sizeof text, "second %d (from %d ms): CPU %.1f ms a frame (no GPU timer)", s.second,
                          s.second * 1000, s.cpuMs);
        }
        Finding& f = report.add(Severity::Note, Section::Cost, text);
        // The second's start, also for negative seconds: second -1 gives -1000.
        f.timeMs = s.second * 1000;
        f.value = s.heavier();
    }
}

}  // namespace democheck
