#include "authoring/sync_track_save.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "authoring/parameter_keys.h"
#include "base/log.h"
#include "splines/spline_drafts.h"
#include "splines/spline_registry.h"
#include "splines/sync_track_splines.h"

namespace democore {
namespace {

// Whether `spline` is the name keying gives this number: its base, or the base and a number.
bool isOwnName(const std::string& spline, const std::string& base) {
    if (spline == base) return true;
    if (spline.size() <= base.size() + 1 || spline.compare(0, base.size() + 1, base + "_") != 0) return false;
    return std::all_of(spline.begin() + static_cast<long>(base.size()) + 1, spline.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

std::string splineForTrack(const SyncTrackTarget& target) {
    const std::optional<std::string> followed = splineOf(target.key, target.component);
    if (followed && isOwnName(*followed, splineNameBase(target.key, target.component))) return *followed;
    return newSplineName(target.key, target.component);
}

}  // namespace

ParameterSaveResult saveTracksAsSplines(const std::vector<KeyedTrack>& tracks, const rocket::RowTiming& timing) {
    for (const KeyedTrack& keyed : tracks) {
        if (keyed.track.keys().empty()) continue;
        const std::string name = splineForTrack(keyed.target);
        // A parameter's name could make a path of it; such a track stays in the editor.
        if (!demomath::SplineRegistry::isPlainName(name)) {
            Log::line("Sync editor: track ", keyed.target.name, " is not saved: \"", name, "\" is no spline file name");
            continue;
        }
        demomath::SplineDrafts::instance().put(demomath::splineFromTrack(name, keyed.track, timing));
        followSpline(keyed.target.key, keyed.target.component, name);
    }
    return saveParameterWork();
}

}  // namespace democore
