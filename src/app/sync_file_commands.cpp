/*
 * Converts between sync editor files and the spline files the script binds, without playing. Both
 * commands first call loadScript, which reads data/script.txt into an InertProduction with splines
 * followed, so Params holds the script's namespaces and bindings. It also primes the song's
 * analysis cache, so productionRowTiming can fall back on the analysed tempo. Import matches each
 * file track to a number of a script parameter and saves the keyed ones as splines. Export turns
 * each number's followed spline file into a track and writes one file. Problems go to standard
 * error with exit code 2.
 */
#include "app/sync_file_commands.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "app/production_recipes.h"
#include "app/sync_editor_run.h"
#include "authoring/parameter_keys.h"
#include "authoring/sync_track_save.h"
#include "core/demo_system.h"
#include "core/inert_production.h"
#include "core/rocket_file.h"
#include "core/song_analysis_service.h"
#include "params/params.h"
#include "params/sync_track_names.h"
#include "script/script_loader.h"
#include "splines/spline_registry.h"
#include "splines/spline_reload.h"
#include "splines/spline_values.h"
#include "splines/sync_track_splines.h"

namespace democore {
namespace {

// Relative to the run's folder, as chosen before these commands run.
const char* const kScriptPath = "data/script.txt";

// The script as a run reads it, its curves followed, and the song's cached tempo for the rows
// where the script gives none.
std::vector<SyncTrackTarget> loadScript() {
    // Must come before the load, since bindings are made while the script is read.
    followSplines();
    InertProduction production;
    ScriptLoader loader;
    (void)loader.load(kScriptPath, production);
    if (const std::string& song = DemoSystem::instance().getSong(); !song.empty()) {
        (void)SongAnalysisService::instance().readCacheNow("data/audio/" + song);
    }
    // The targets are every number the loaded parameters have, each with its track name.
    return syncTrackTargets(Params::instance().namespaces());
}

void say(const std::string& program, const char* command, const std::string& text, std::FILE* to) {
    std::fprintf(to, "%s %s: %s\n", program.c_str(), command, text.c_str());
}

// The spline file the number follows, read; nothing when it follows none or it has no points.
std::optional<demomath::Spline> followedSpline(const SyncTrackTarget& target) {
    const std::optional<std::string> name = splineOf(target.key, target.component);
    // Names the registry does not take as plain are skipped like unbound numbers.
    if (!name || !demomath::SplineRegistry::isPlainName(*name)) return std::nullopt;
    demomath::Spline spline = demomath::unclampedSpline(*name);
    // A missing, unloadable or pointless file gives nothing, so every exported track has at least
    // one key and its last key can be taken.
    if (demomath::reloadSplineFile(spline) != demomath::ReloadResult::Loaded || spline.pointCount() == 0) {
        return std::nullopt;
    }
    return spline;
}

}  // namespace

int importSyncFile(const std::string& program, const std::string& path) {
    const char* const command = "--import-rocket";
    const std::vector<SyncTrackTarget> targets = loadScript();
    std::string problem;
    const std::optional<rocket::SyncFile> file = rocket::readSyncFile(path, problem);
    if (!file) {
        say(program, command, path + " is not read: " + problem, stderr);
        return 2;
    }
    std::vector<KeyedTrack> keyed;
    for (const rocket::NamedTrack& track : file->tracks) {
        const SyncTrackTarget* target = findSyncTrack(targets, track.name);
        // A track matching no number is reported; a matching track without keys is dropped
        // silently.
        if (target == nullptr) {
            say(program, command, "track \"" + track.name + "\" names no number of the script's parameters; left out",
                stderr);
        } else if (!track.track.keys().empty()) {
            keyed.push_back({*target, track.track});
        }
    }
    // Reached when every track was unmatched or keyless.
    if (keyed.empty()) {
        say(program, command, path + " has no keyed track of the script's parameters; nothing changed", stderr);
        return 2;
    }
    // Rows become times through the production's tempo and rows per beat; the save's messages go
    // to stdout even when nothing was written.
    const ParameterSaveResult result = saveTracksAsSplines(keyed, productionRowTiming());
    for (const std::string& message : result.messages) say(program, command, message, stdout);
    return result.written ? 0 : 2;
}

int exportSyncFile(const std::string& program, const std::string& path) {
    const char* const command = "--export-rocket";
    const std::vector<SyncTrackTarget> targets = loadScript();
    // One timing for every track, so all tracks share a row grid.
    const rocket::RowTiming timing = productionRowTiming();
    rocket::SyncFile file;
    for (const SyncTrackTarget& target : targets) {
        const std::optional<demomath::Spline> spline = followedSpline(target);
        if (!spline) continue;
        rocket::Track track = demomath::trackFromSpline(*spline, timing);
        // The editor shows as many rows as the file says: the last key must be among them.
        file.rows = std::max(file.rows, track.keys().back().row + 1);
        file.tracks.push_back({target.name, std::move(track)});
    }
    // With no followed splines, a file with no tracks is still written and 0 returned.
    if (!rocket::writeSyncFile(path, file)) {
        say(program, command, "could not write " + path, stderr);
        return 2;
    }
    say(program, command,
        "wrote " + std::to_string(file.tracks.size()) + (file.tracks.size() == 1 ? " track" : " tracks") + " to " + path,
        stdout);
    return 0;
}

}  // namespace democore
