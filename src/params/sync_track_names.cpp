/*
 * Lists each keyable number of the script's namespaces as an editor track name paired with its
 * store key and component index, and finds a name again. syncTrackTargets walks each namespace's
 * five value maps in turn, adding one target per component suffix. findSyncTrack compares both
 * names after toLowerAscii, scanning linearly, and returns a pointer into the given vector that
 * holds only while the vector is unchanged.
 */
#include "params/sync_track_names.h"

#include <algorithm>
#include <initializer_list>

#include "base/text_file.h"

namespace democore {

namespace {

// The store keeps namespaces in lower case (the script reads them regardless of case); the editor's
// names are case-sensitive and show them as scripts write them, with a capital first letter.
std::string shownNamespace(std::string space) {
    // Only an ASCII lower-case first letter is raised: "velmora" becomes "Velmora", while a digit
    // or capital stays.
    if (!space.empty() && space[0] >= 'a' && space[0] <= 'z') space[0] = static_cast<char>(space[0] - 'a' + 'A');
    return space;
}

template <typename Value>
void addTracks(std::vector<SyncTrackTarget>& targets, const std::string& space, const char* type,
               const std::map<std::string, Value>& values, std::initializer_list<const char*> suffixes) {
    for (const auto& [name, value] : values) {
        std::size_t component = 0;
        for (const char* suffix : suffixes) {
            // component counts from 0 for each name, so a colour's ".g" is 1.
            targets.push_back({shownNamespace(space) + ":" + name + suffix, ParamKey{space, type, name}, component++});
        }
    }
}

}  // namespace

std::vector<SyncTrackTarget> syncTrackTargets(const std::map<std::string, ParamNamespace>& namespaces) {
    std::vector<SyncTrackTarget> targets;
    for (const auto& [space, values] : namespaces) {
        addTracks(targets, space, "float", values.floats, {""});
        addTracks(targets, space, "vector3", values.vectors, {".x", ".y", ".z"});
        addTracks(targets, space, "color3", values.colors3, {".r", ".g", ".b"});
        addTracks(targets, space, "color4", values.colors4, {".r", ".g", ".b", ".a"});
        addTracks(targets, space, "range", values.ranges, {".min", ".max"});
    }
    return targets;
}

const SyncTrackTarget* findSyncTrack(const std::vector<SyncTrackTarget>& targets, std::string_view name) {
    const std::string sought = toLowerAscii(std::string(name));
    const auto found = std::find_if(targets.begin(), targets.end(),
                                    [&](const SyncTrackTarget& target) { return toLowerAscii(target.name) == sought; });
    return found == targets.end() ? nullptr : &*found;
}

}  // namespace democore
