/*
 * Sets keys on script parameters while the program runs, and saves them. Each number of a
 * parameter may follow a spline. keyComponent binds an unbound number to a freshly named spline,
 * puts the key in that spline's draft in SplineDrafts, and followSpline records the new binding as
 * an unsaved script edit in ParameterEdits. hasKeyAt looks at a draft first, else at the file on
 * disk through a cache checked by modification time and size. saveParameterWork writes drafts
 * before script edits, and holds back edits whose spline could not be written.
 */
#include "authoring/parameter_keys.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "base/log.h"
#include "params/param_components.h"
#include "params/params.h"
#include "script/parameter_edits.h"
#include "splines/spline_drafts.h"
#include "splines/spline_registry.h"
#include "splines/spline_reload.h"

namespace democore {
namespace {

using demomath::SplineDrafts;

// Unknown types and out-of-range components get no suffix: a float "fov" adds nothing, component 1
// of a vector3 adds "_y".
const char* componentSuffix(const std::string& type, std::size_t component) {
    static const char* const kVector[] = {"_x", "_y", "_z"};
    static const char* const kColour[] = {"_r", "_g", "_b", "_a"};
    static const char* const kRange[] = {"_min", "_max"};
    if (type == "vector3" && component < 3) return kVector[component];
    if ((type == "color3" && component < 3) || (type == "color4" && component < 4)) return kColour[component];
    if (type == "range" && component < 2) return kRange[component];
    return "";
}

// The spline names the parameters follow now.
std::set<std::string> boundSplineNames() {
    // Every binding of every parameter, so a new name never reuses a curve another number follows.
    std::set<std::string> names;
    const Params& params = Params::instance();
    for (const ParamKey& key : params.boundKeys()) {
        for (const auto& binding : params.bindingsOf(key)) {
            if (binding && binding->kind == "spline") names.insert(binding->name);
        }
    }
    return names;
}

std::vector<std::string> splinesOf(const ParamKey& key) {
    std::vector<std::string> names;
    // Null slots and non-spline bindings are skipped, so a name's position here need not equal its
    // component.
    for (const auto& binding : Params::instance().bindingsOf(key)) {
        if (binding && binding->kind == "spline") names.push_back(binding->name);
    }
    return names;
}

// The spline's file as it is on disk, read again only when the file changes: the parameter view
// asks every frame for every row it shows.
const demomath::Spline* savedSpline(const std::string& name) {
    // The file's stamp, modification time and size, with the spline read at that stamp.
    struct Read {
        std::filesystem::file_time_type modified;
        std::uintmax_t size = 0;
        demomath::Spline spline;
    };
    // Lives for the whole run, one entry per name asked about whose file exists.
    static std::map<std::string, Read> read;
    if (!demomath::SplineRegistry::isPlainName(name)) return nullptr;
    std::error_code error;
    const std::string path = demomath::SplineRegistry::pathFor(name);
    const auto modified = std::filesystem::last_write_time(path, error);
    // The size is asked for only when the time was read; either failing, such as a deleted file,
    // drops the entry.
    const auto size = error ? 0 : std::filesystem::file_size(path, error);
    if (error) {
        read.erase(name);
        return nullptr;
    }
    const auto found = read.find(name);
    // Same time and same size: the cached spline is returned without reading the file.
    if (found != read.end() && found->second.modified == modified && found->second.size == size) {
        return &found->second.spline;
    }
    Read fresh{modified, size, {}};
    fresh.spline.setName(name);
    // A file that will not load is cached as an empty spline, so callers get a spline without keys
    // rather than null, and it is read again only when its stamp changes.
    if (demomath::reloadSplineFile(fresh.spline) != demomath::ReloadResult::Loaded) fresh.spline = {};
    return &(read[name] = std::move(fresh)).spline;
}

}  // namespace

std::optional<std::string> splineOf(const ParamKey& key, std::size_t component) {
    const auto bindings = Params::instance().bindingsOf(key);
    // Bindings are indexed by component; a short list, an empty slot or another kind gives
    // nothing.
    if (component >= bindings.size() || !bindings[component] || bindings[component]->kind != "spline") {
        return std::nullopt;
    }
    return bindings[component]->name;
}

bool canKey(const std::string& type) {
    return type == "float" || type == "vector3" || type == "color3" || type == "color4" || type == "range";
}

std::string splineNameBase(const ParamKey& key, std::size_t component) {
    // For example, space "cam", name "pos", type vector3, component 2 gives "cam_pos_z".
    return key.space + "_" + key.name + componentSuffix(key.type, component);
}

std::string newSplineName(const ParamKey& key, std::size_t component) {
    const std::string base = splineNameBase(key, component);
    const std::set<std::string> bound = boundSplineNames();
    const auto taken = [&](const std::string& name) {
        std::error_code error;
        // An error from exists counts as no file.
        return bound.contains(name) || SplineDrafts::instance().contains(name) ||
               std::filesystem::exists(demomath::SplineRegistry::pathFor(name), error);
    };
    std::string name = base;
    // Counting starts at 2: "cam_fov", then "cam_fov_2", "cam_fov_3", stopping at the first free
    // name.
    for (int n = 2; taken(name); ++n) name = base + "_" + std::to_string(n);
    return name;
}

void keyComponent(const ParamKey& key, std::size_t component, int timeMs, float value) {
    // Wrong type, a namespace that cannot be edited, or a component out of range: nothing happens,
    // silently.
    if (!canKey(key.type) || Params::instance().editableNamespace(key.space) == nullptr || component >= componentCount(key.type)) return;
    std::optional<std::string> spline = splineOf(key, component);
    if (!spline) {
        spline = newSplineName(key, component);
        // Only a freshly made name is checked; the name of an existing binding is used as it
        // stands.
        if (!demomath::SplineRegistry::isPlainName(*spline)) {
            Log::line("cannot key ", key.space, ".", key.name, ": \"", *spline, "\" is no spline file name");
            return;
        }
    }
    demomath::setKey(SplineDrafts::instance().open(*spline), timeMs, value);
    // Binding comes after the key, so the renewal in followSpline hands followers the draft that
    // already holds it.
    followSpline(key, component, *spline);
}

void followSpline(const ParamKey& key, std::size_t component, const std::string& spline) {
    Params& params = Params::instance();
    const ParamBinding binding{"spline", spline};
    // The optional equals the string only when this number already follows this spline, so an
    // unchanged binding adds no edit or log line.
    if (splineOf(key, component) != spline) {
        params.bind(key, component, binding);
        // The store holds the value now, so that the line written names the curve and keeps the
        // other numbers as they are.
        ParameterEdits::instance().note(key);
        Log::line(key.type, " ", key.space, ".", key.name, " follows spline ", spline, " from now on (not saved)");
    }
    // Renewed even when already bound, so followers take a key just set at once.
    params.renewBindings(binding);
}

void keyParameter(const ParamKey& key, int timeMs) {
    ParamNamespace* space = Params::instance().editableNamespace(key.space);
    if (!canKey(key.type) || space == nullptr) return;
    Params::instance().bringToNow(key);
    const auto values = parameterComponents(*space, key);
    if (!values) return;
    // Each number gets its own key at the same time: a color4 gets four.
    for (std::size_t c = 0; c < values->size(); ++c) keyComponent(key, c, timeMs, (*values)[c]);
}

bool hasKeyAt(const ParamKey& key, int timeMs) {
    for (const std::string& name : splinesOf(key)) {
        const demomath::Spline* spline = SplineDrafts::instance().find(name);
        // Not keyed in this run: the file's points are the keys.
        if (spline == nullptr) spline = savedSpline(name);
        // A negative index means no key near that time; any spline of the parameter with one is
        // enough.
        if (spline != nullptr && demomath::keyNear(*spline, timeMs) >= 0) return true;
    }
    return false;
}

bool hasUnsavedKeys(const ParamKey& key) {
    const auto names = splinesOf(key);
    // A draft under any followed spline's name counts as unsaved keys.
    return std::any_of(names.begin(), names.end(),
                       [](const std::string& name) { return SplineDrafts::instance().contains(name); });
}

// Script edits and spline drafts are two separate stores; either being non-empty counts.
bool hasUnsavedParameterWork() { return !ParameterEdits::instance().empty() || !SplineDrafts::instance().empty(); }

ParameterSaveResult saveParameterWork() {
    std::vector<std::string> failedSplines;
    std::vector<std::string> messages;
    int splinesSaved = 0;
    // Each entry says whether that spline's file was written.
    for (const SplineDrafts::Written& written : SplineDrafts::instance().save()) {
        if (!written.written) {
            failedSplines.push_back(written.name);
            messages.push_back("could not write " + written.path + "; its keys stay unsaved");
            Log::line(messages.back());
            continue;
        }
        ++splinesSaved;
        Log::line("saved spline to ", written.path);
        // Parameters following it read the file from now on (the same curve).
        Params::instance().renewBindings({"spline", written.name});
    }
    // A line naming a spline that is not on disk would leave the next run without the curve.
    std::set<ParamKey> holdBack;
    // Every edited parameter that follows a spline whose write failed is held back from the script
    // save.
    for (const ParamKey& key : ParameterEdits::instance().keys()) {
        for (const std::string& name : splinesOf(key)) {
            if (std::find(failedSplines.begin(), failedSplines.end(), name) != failedSplines.end()) holdBack.insert(key);
        }
    }
    ParameterSaveResult result;
    // Without script edits, the result starts empty and unwritten.
    if (!ParameterEdits::instance().empty()) result = ParameterEdits::instance().save(holdBack);
    if (splinesSaved > 0) {
        const std::string splines =
            "saved " + std::to_string(splinesSaved) + (splinesSaved == 1 ? " spline" : " splines") + " to data/splines/";
        Log::line(splines);
        // One line for the status: the values' summary and the splines'.
        if (result.written && !result.messages.empty()) {
            result.messages.back() += "; " + splines;
        } else {
            result.messages.push_back(splines);
        }
        // Written splines count as saved even when the script edits were not.
        result.written = true;
    }
    // Write failures come first, ahead of the summaries.
    result.messages.insert(result.messages.begin(), messages.begin(), messages.end());
    return result;
}

}  // namespace democore
