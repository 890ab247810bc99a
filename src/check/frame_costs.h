// What each second of the production costs to draw: the frames' GPU time (timer queries) and
// the main thread's CPU time, averaged per second of demo time. The heaviest seconds are where
// a slower machine will stutter first.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "check/check_report.h"

namespace democheck {

class FrameCosts {
public:
    void addCpu(int timeMs, double milliseconds);
    void addGpu(int timeMs, double milliseconds);

    struct Second {
        int second = 0;  // from the start of the production
        int frames = 0;
        double cpuMs = 0.0;                // mean per frame
        std::optional<double> gpuMs;       // mean per frame; none without timer queries
        double heavier() const { return gpuMs && *gpuMs > cpuMs ? *gpuMs : cpuMs; }
    };
    // The seconds by how much their frames cost, the heaviest first (CPU or GPU, whichever is more).
    std::vector<Second> heaviest(std::size_t count) const;
    bool empty() const { return seconds_.empty(); }

private:
    struct Sums {
        int cpuFrames = 0;
        double cpu = 0.0;
        int gpuFrames = 0;
        double gpu = 0.0;
    };
    std::map<int, Sums> seconds_;
};

inline constexpr std::size_t kHeaviestSeconds = 5;

// A note for each of the heaviest seconds.
void auditCosts(Report& report, const FrameCosts& costs);

}  // namespace democheck
