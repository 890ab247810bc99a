// A run keyed live from a sync editor: every number of the script's parameters is a track of the
// link, a track with keys lays its value over its parameter (over the script's value or spline,
// never into the script), the editor's row and pause move the demo's music and clock, and the
// demo tells the editor its row while it plays. The editor's "save tracks" writes the keyed tracks
// as an editor's file (not yet as spline files bound in the script).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "authoring/sync_editor_link.h"
#include "core/rocket_track.h"
#include "params/param_key.h"

namespace democore {

class SyncEditorSession {
public:
    // The tracks are the parameters the script holds now. The editor's "save tracks" writes the
    // keyed tracks to `savePath` as an editor's file.
    SyncEditorSession(const std::string& host, std::uint16_t port, rocket::RowTiming timing, std::string savePath);
    ~SyncEditorSession();
    SyncEditorSession(const SyncEditorSession&) = delete;
    SyncEditorSession& operator=(const SyncEditorSession&) = delete;

    // Once a frame, before the scenes read their parameters; `steadyMs` paces the connects.
    void frame(long long steadyMs);
    const SyncEditorLink& link() const { return *link_; }

private:
    std::optional<float> laidValue(const ParamKey& key, std::size_t component, int timeMs) const;
    void saveTracks() const;

    rocket::RowTiming timing_;
    std::string savePath_;
    std::unique_ptr<SyncEditorLink> link_;
    std::map<std::pair<ParamKey, std::size_t>, std::size_t> trackOf_;
};

}  // namespace democore
