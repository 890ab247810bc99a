#include "authoring/sync_editor_session.h"

#include <cmath>
#include <vector>

#include "base/log.h"
#include "core/demo_system.h"
#include "core/rocket_file.h"
#include "params/params.h"
#include "params/sync_track_names.h"

namespace democore {

SyncEditorSession::SyncEditorSession(const std::string& host, std::uint16_t port, rocket::RowTiming timing,
                                     std::string savePath)
    : timing_(timing), savePath_(std::move(savePath)) {
    std::vector<std::string> names;
    for (const SyncTrackTarget& target : syncTrackTargets(Params::instance().namespaces())) {
        trackOf_[{target.key, target.component}] = names.size();
        names.push_back(target.name);
    }
    SyncEditorLink::Handlers handlers;
    handlers.setRow = [this](std::uint32_t row) {
        DemoSystem::instance().seekTo(static_cast<int>(timing_.timeMsAt(row)));
    };
    handlers.pause = [](bool paused) { DemoSystem::instance().setPaused(paused); };
    handlers.saveTracks = [this] { saveTracks(); };
    link_ = std::make_unique<SyncEditorLink>(host, port, std::move(names), std::move(handlers));
    Params::instance().setOverlay(
        [this](const ParamKey& key, std::size_t component, int timeMs) { return laidValue(key, component, timeMs); });
}

SyncEditorSession::~SyncEditorSession() { Params::instance().setOverlay(nullptr); }

std::optional<float> SyncEditorSession::laidValue(const ParamKey& key, std::size_t component, int timeMs) const {
    const auto found = trackOf_.find({key, component});
    if (found == trackOf_.end()) return std::nullopt;
    return link_->track(found->second).valueAt(timing_.rowAt(timeMs));
}

void SyncEditorSession::saveTracks() const {
    rocket::SyncFile file;
    for (std::size_t i = 0; i < link_->trackCount(); ++i) {
        if (!link_->track(i).keys().empty()) file.tracks.push_back({link_->trackNames()[i], link_->track(i)});
    }
    if (rocket::writeSyncFile(savePath_, file))
        Log::line("Saved the sync editor's ", file.tracks.size(), " keyed tracks to ", savePath_);
}

void SyncEditorSession::frame(long long steadyMs) {
    link_->update(steadyMs);
    DemoSystem& system = DemoSystem::instance();
    if (!system.clock().isPaused()) {
        const double row = std::floor(timing_.rowAt(system.getTime()));
        link_->tellRow(row > 0 ? static_cast<std::uint32_t>(row) : 0u);
    }
}

}  // namespace democore
