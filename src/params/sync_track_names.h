// The sync editor's names for the parameters it can key: every number of a float, vector, colour
// or range of the script's namespaces, as "<Namespace>:<parameter>" with ".x .y .z", ".r .g .b .a"
// or ".min .max" after the name for each component. The namespace is shown with a capital first
// letter ("Velmora"), as scripts write it; the store holds it in lower case.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "params/param_key.h"
#include "params/param_namespace.h"

namespace democore {

struct SyncTrackTarget {
    std::string name;  // "Velmora:glowcolor.g"
    ParamKey key;
    std::size_t component = 0;
    bool operator==(const SyncTrackTarget&) const = default;
};

// Every track of the namespaces, by namespace, then type (floats, vectors, colours, colours with
// alpha, ranges), then name, then component: the same order on every run.
std::vector<SyncTrackTarget> syncTrackTargets(const std::map<std::string, ParamNamespace>& namespaces);

// The target an editor's track name stands for, matched regardless of case (an editor's file may
// write "velmora:TextGlowAlpha"); null when the script has no such number.
const SyncTrackTarget* findSyncTrack(const std::vector<SyncTrackTarget>& targets, std::string_view name);

}  // namespace democore
