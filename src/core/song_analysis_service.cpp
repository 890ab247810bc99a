/*
 * Runs loadSongAnalysis on a background jthread and hands the result to the main thread. start
 * creates a Work shared by the worker and the service. The worker fills it and sets done with
 * release order. poll sees done with acquire order, joins the thread, logs a line and moves the
 * analysis into analysis_. start, readCacheNow and stop first request a stop and join any running
 * worker, so at most one worker writes a Work at a time.
 */
#include "core/song_analysis_service.h"

#include <chrono>
#include <cstdio>

#include "base/log.h"
#include "platform/thread_priority.h"

namespace democore {
namespace {

std::string fixed(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

}  // namespace

SongAnalysisService& SongAnalysisService::instance() {
    static SongAnalysisService service;
    return service;
}

SongAnalysisService::~SongAnalysisService() { stop(); }

void SongAnalysisService::start(const std::string& songPath) {
    // Joining any earlier worker first means its Work is no longer written once work_ is replaced.
    stop();
    analysis_.reset();
    auto work = std::make_shared<Work>();
    work->songPath = songPath;
    work->cachePath = analysisCachePath(songPath);
    work_ = work;
    // The worker holds its own copy of the shared pointer, so the Work it writes stays alive
    // whatever happens to work_.
    worker_ = std::jthread([work](std::stop_token stop) {
        platform::lowerThisThreadPriority();
        const auto begin = std::chrono::steady_clock::now();
        work->loaded = loadSongAnalysis(work->songPath, work->cachePath, stop);
        work->seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        // Stored last, with release order, so poll's acquire load sees loaded and seconds
        // complete.
        work->done.store(true, std::memory_order_release);
    });
}

bool SongAnalysisService::readCacheNow(const std::string& songPath) {
    stop();
    Work work;
    work.songPath = songPath;
    work.cachePath = analysisCachePath(songPath);
    work.loaded.result.analysis = readCachedSongAnalysis(songPath, work.cachePath);
    // When there is no cache, nothing is logged and analysis_ keeps its earlier value, though any
    // running work has already been stopped.
    if (!work.loaded.result.analysis) return false;
    work.loaded.fromCache = true;
    report(work);
    analysis_ = std::move(work.loaded.result.analysis);
    return true;
}

void SongAnalysisService::poll() {
    if (!work_ || !work_->done.load(std::memory_order_acquire)) return;
    // done is the last store in the thread body, so join waits only for that body to return.
    worker_.join();
    report(*work_);
    analysis_ = std::move(work_->loaded.result.analysis);
    work_.reset();
}

void SongAnalysisService::stop() {
    if (worker_.joinable()) {
        // The stop request comes before the join, so an analysis in progress ends early instead of
        // running to the end of the song.
        worker_.request_stop();
        worker_.join();
    }
    work_.reset();
}

void SongAnalysisService::resetForTests() {
    stop();
    analysis_.reset();
}

void SongAnalysisService::report(const Work& work) const {
    const LoadedAnalysis& loaded = work.loaded;
    if (!loaded.result.analysis) {
        Log::line("song analysis: ", loaded.result.problem, ", no beat grid");
        return;
    }
    const SongAnalysis& a = *loaded.result.analysis;
    std::string line = "song analysis of " + work.songPath + ": ";
    if (a.grid.found())
        line += fixed(a.grid.bpm, 2) + " bpm, first beat at " + std::to_string(a.beats.empty() ? 0 : a.beats.front()) +
                " ms, " + std::to_string(a.beats.size()) + " beats, ";
    else
        line += "no steady beat, ";
    line += std::to_string(a.onsets.size()) + " onsets, ";
    line += loaded.fromCache ? "read from " + work.cachePath : "analysed in " + fixed(work.seconds, 2) + " s";
    if (!loaded.cacheProblem.empty()) line += "; " + loaded.cacheProblem;
    Log::message(line);
}

}  // namespace democore
