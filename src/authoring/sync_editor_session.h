// A run keyed live from a sync editor: every number of the script's parameters is a track of the
// link, a track with keys lays its value over its parameter (over the script's value or spline,
// never into the script), the editor's row and pause move the demo's music and clock, and the
// demo tells the editor its row while it plays. The editor's "save tracks" writes the keyed tracks
// as spline files bound in the script, so the production plays the same without the editor. A
// script reload that adds parameters asks for their tracks on the same connection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "authoring/sync_editor_link.h"
#include "core/rocket_track.h"
#include "params/param_key.h"
#include "params/sync_track_names.h"

namespace democore {

class SyncEditorSession {
public:
    // The tracks are the parameters the script holds now.
    SyncEditorSession(const std::string& host, std::uint16_t port, rocket::RowTiming timing);
    ~SyncEditorSession();
    SyncEditorSession(const SyncEditorSession&) = delete;
    SyncEditorSession& operator=(const SyncEditorSession&) = delete;

    // Once a frame, before the scenes read their parameters; `steadyMs` paces the connects.
    void frame(long long steadyMs);
    // The rows from now on: a reload may change the script's tempo, and the song's analysis may
    // arrive after the start.
    void setTiming(const rocket::RowTiming& timing) { timing_ = timing; }
    const SyncEditorLink& link() const { return *link_; }

private:
    // The script's numbers as tracks of the link, after the start and after each script load.
    void followScript();
    std::optional<float> laidValue(const ParamKey& key, std::size_t component, int timeMs) const;
    void saveTracks() const;

    rocket::RowTiming timing_;
    std::unique_ptr<SyncEditorLink> link_;
    std::uint64_t scriptLoad_ = 0;
    // The script's numbers and the link's track of each.
    std::vector<std::pair<SyncTrackTarget, std::size_t>> targets_;
    std::map<std::pair<ParamKey, std::size_t>, std::size_t> trackOf_;
};

}  // namespace democore
