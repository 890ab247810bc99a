// The sync editor's tracks written for playback without it: each keyed track becomes a keyed
// spline file bound to its number in the script, as a key set in the parameter view would be, and
// saved the same way (the splines first, each whole, then the script's lines in place).
#pragma once

#include <vector>

#include "core/rocket_track.h"
#include "params/sync_track_names.h"
#include "script/parameter_save.h"

namespace democore {

struct KeyedTrack {
    SyncTrackTarget target;
    rocket::Track track;
};

// Saves the tracks that have keys. A number that already follows a spline of its own name
// ("velmora_textglowalpha", or with "_2"...) keeps that spline, written over with the track; any
// other takes a new name, so a curve the author made is never written over. Everything else
// unsaved in the parameter view is saved with them.
ParameterSaveResult saveTracksAsSplines(const std::vector<KeyedTrack>& tracks, const rocket::RowTiming& timing);

}  // namespace democore
