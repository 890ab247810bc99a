// The analysis of the production's song, made off the main thread once the production has
// started, so it never holds up a frame: a worker of low priority reads the cache beside the song
// or listens to the song and writes the cache; the frame loop picks the result up and logs it.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "core/song_analysis.h"
#include "core/song_analysis_cache.h"

namespace democore {

class SongAnalysisService {
public:
    static SongAnalysisService& instance();
    ~SongAnalysisService();

    // Starts the work for the song (its cache is "<song>.analysis" beside it), dropping any work
    // still running and the analysis shown so far.
    void start(const std::string& songPath);
    // At once, on the calling thread: the song's cached analysis when there is one for its bytes
    // (logged as start's is), nothing otherwise. Runs that must not wait for an analysis (stepped
    // runs) still show the beats this way. True when it was read.
    bool readCacheNow(const std::string& songPath);
    // Once a frame, on the main thread: takes finished work and logs one line about it.
    void poll();
    // The analysis, once the work has finished with one; null before and when there is none.
    const SongAnalysis* analysis() const { return analysis_ ? &*analysis_ : nullptr; }
    bool busy() const { return work_ != nullptr; }
    // Stops running work and waits for the worker; what was already taken stays.
    void stop();

    // Tests show an analysis of their own, or go back to none.
    void showForTests(SongAnalysis analysis) { analysis_ = std::move(analysis); }
    void resetForTests();

private:
    SongAnalysisService() = default;

    struct Work {
        std::string songPath;
        std::string cachePath;
        LoadedAnalysis loaded;
        double seconds = 0.0;
        std::atomic<bool> done{false};
    };

    void report(const Work& work) const;

    std::shared_ptr<Work> work_;
    std::jthread worker_;
    std::optional<SongAnalysis> analysis_;
};

}  // namespace democore
