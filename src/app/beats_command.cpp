/*
 * Finds the song to analyse (the one given, or the script's own, which loading data/script.txt
 * into an inert production leaves with the demo system), loads its analysis and prints the beats
 * fragment to standard output.
 */
#include "app/beats_command.h"

#include <cstdio>

#include "core/demo_system.h"
#include "core/inert_production.h"
#include "core/song_analysis_cache.h"
#include "demo/beats_report.h"
#include "script/script_loader.h"

namespace democore {
namespace {

const char* const kScriptPath = "data/script.txt";

// The song the script's "democonfig" block names, read as a run would read it.
std::string scriptSong() {
    InertProduction production;
    ScriptLoader loader;
    (void)loader.load(kScriptPath, production);
    return DemoSystem::instance().getSong();
}

}  // namespace

int printBeats(const std::string& program, const std::string& songPath) {
    std::string path = songPath;
    std::string cache;
    if (path.empty()) {
        const std::string song = scriptSong();
        if (song.empty()) {
            std::fprintf(stderr, "%s --beats: %s names no song; give the song's file\n", program.c_str(), kScriptPath);
            return 2;
        }
        path = "data/audio/" + song;
        // A song given on the command line leaves this empty.
        cache = analysisCachePath(path);
    }
    const LoadedAnalysis loaded = loadSongAnalysis(path, cache);
    if (!loaded.result.analysis) {
        std::fprintf(stderr, "%s --beats: %s\n", program.c_str(), loaded.result.problem.c_str());
        return 2;
    }
    const std::string text = beatsScriptFragment(*loaded.result.analysis, path);
    std::fputs(text.c_str(), stdout);
    // Output that cannot be written out gives 1 rather than 0.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace democore
