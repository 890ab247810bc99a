/*
 * Ties the link to the demo. The constructor wires the editor's row, pause and save commands to
 * the demo system and to this session, and asks for a track for each parameter number. It also
 * installs an overlay through which Params reads a track's value instead of the parameter's own.
 * frame() follows script loads, updates the link and reports the playing row. The destructor
 * removes the overlay, because the overlay captures this.
 */
#include "authoring/sync_editor_session.h"

#include <cmath>

#include "authoring/sync_track_save.h"
#include "base/log.h"
#include "core/demo_system.h"
#include "params/params.h"

namespace democore {

SyncEditorSession::SyncEditorSession(const std::string& host, std::uint16_t port, rocket::RowTiming timing)
    : timing_(timing) {
    SyncEditorLink::Handlers handlers;
    handlers.setRow = [this](std::uint32_t row) {
        // The row is turned into a time with timing_ as it stands when the command arrives, so
        // setTiming affects later seeks.
        DemoSystem::instance().seekTo(static_cast<int>(timing_.timeMsAt(row)));
    };
    handlers.pause = [](bool paused) { DemoSystem::instance().setPaused(paused); };
    handlers.saveTracks = [this] { saveTracks(); };
    link_ = std::make_unique<SyncEditorLink>(host, port, std::vector<std::string>{}, std::move(handlers));
    followScript();
    Params::instance().setOverlay(
        [this](const ParamKey& key, std::size_t component, int timeMs) { return laidValue(key, component, timeMs); });
}

SyncEditorSession::~SyncEditorSession() { Params::instance().setOverlay(nullptr); }

void SyncEditorSession::followScript() {
    // frame calls followScript again once clears() returns something other than this stored value.
    scriptLoad_ = Params::instance().clears();
    targets_.clear();
    trackOf_.clear();
    // trackIndex keeps the index of a name already asked for, so parameters that survive a reload
    // keep their tracks and keys.
    for (SyncTrackTarget& target : syncTrackTargets(Params::instance().namespaces())) {
        const std::size_t track = link_->trackIndex(target.name);
        trackOf_[{target.key, target.component}] = track;
        targets_.emplace_back(std::move(target), track);
    }
}

std::optional<float> SyncEditorSession::laidValue(const ParamKey& key, std::size_t component, int timeMs) const {
    const auto found = trackOf_.find({key, component});
    // Numbers without a track fall through to the script's own value.
    if (found == trackOf_.end()) return std::nullopt;
    return link_->track(found->second).valueAt(timing_.rowAt(timeMs));
}

void SyncEditorSession::saveTracks() const {
    std::vector<KeyedTrack> keyed;
    for (const auto& [target, track] : targets_) {
        // Tracks without keys are left out.
        if (!link_->track(track).keys().empty()) keyed.push_back({target, link_->track(track)});
    }
    if (keyed.empty()) {
        Log::line("Sync editor: save tracks: no track has keys, nothing to save");
        return;
    }
    const ParameterSaveResult result = saveTracksAsSplines(keyed, timing_);
    Log::line("Sync editor: saved ", keyed.size(), keyed.size() == 1 ? " keyed track" : " keyed tracks",
              result.written ? " as splines bound in the script" : ", but not all of it could be written");
}

void SyncEditorSession::frame(long long steadyMs) {
    // A script load may have added parameters: their tracks are asked for now.
    if (Params::instance().clears() != scriptLoad_) followScript();
    link_->update(steadyMs);
    DemoSystem& system = DemoSystem::instance();
    if (!system.clock().isPaused()) {
        // Floored and clamped at zero before the unsigned cast: a row of 12.7 tells 12, and a row
        // of -0.5 tells 0.
        const double row = std::floor(timing_.rowAt(system.getTime()));
        link_->tellRow(row > 0 ? static_cast<std::uint32_t>(row) : 0u);
    }
}

}  // namespace democore
