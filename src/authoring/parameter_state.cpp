/*
 * Snapshots one parameter's full editing state so it can be compared and written back: its numbers
 * or text, its bindings per component, its pending script edit, and the drafts of the splines it
 * follows. captureParameter reads that state from Params, ParameterEdits and SplineDrafts.
 * sameState compares two snapshots. matchDrafts makes a before/after pair cover the same spline
 * names. restoreParameter writes a snapshot back into all three stores.
 */
#include "authoring/parameter_state.h"

#include "params/param_components.h"
#include "params/params.h"
#include "splines/spline_drafts.h"
#include "splines/spline_file.h"

namespace democore {
namespace {

bool sameDraft(const std::optional<demomath::Spline>& a, const std::optional<demomath::Spline>& b) {
    // Both absent counts as equal; only one absent does not.
    if (!a || !b) return a.has_value() == b.has_value();
    // Drafts are compared by the lines their files would hold, so two splines that would save
    // alike are the same.
    return demomath::splineFileLines(*a) == demomath::splineFileLines(*b);
}

}  // namespace

bool sameState(const ParameterState& a, const ParameterState& b) {
    // Equal sizes, plus every name of a found in b, mean both hold the same names.
    if (a.key != b.key || a.numbers != b.numbers || a.text != b.text || a.bindings != b.bindings ||
        a.edit != b.edit || a.drafts.size() != b.drafts.size()) {
        return false;
    }
    for (const auto& [name, draft] : a.drafts) {
        const auto other = b.drafts.find(name);
        if (other == b.drafts.end() || !sameDraft(draft, other->second)) return false;
    }
    return true;
}

ParameterState captureParameter(const ParamKey& key) {
    ParameterState state;
    state.key = key;
    Params& params = Params::instance();
    if (const ParamNamespace* space = params.editableNamespace(key.space)) {
        // Text comes from the namespace's strings; a missing entry leaves the text empty.
        if (key.type == "string") {
            const auto found = space->strings.find(key.name);
            if (found != space->strings.end()) state.text = found->second;
        } else if (const auto numbers = parameterComponents(*space, key)) {
            state.numbers = *numbers;
        }
    }
    state.bindings = params.bindingsOf(key);
    state.edit = ParameterEdits::instance().entryOf(key);
    for (const auto& binding : state.bindings) {
        if (!binding || binding->kind != "spline") continue;
        const demomath::Spline* draft = demomath::SplineDrafts::instance().find(binding->name);
        // An absent draft is recorded too, so restoring discards any draft made after the capture.
        state.drafts[binding->name] = draft ? std::optional<demomath::Spline>(*draft) : std::nullopt;
    }
    return state;
}

void matchDrafts(ParameterState& before, ParameterState& after) {
    // A spline only the later state follows had no draft before, so restoring the earlier state
    // discards it.
    for (const auto& [name, draft] : after.drafts) before.drafts.try_emplace(name, std::nullopt);
    for (const auto& [name, draft] : before.drafts) {
        const demomath::Spline* now = demomath::SplineDrafts::instance().find(name);
        // try_emplace keeps existing entries; a name only the earlier state had gets its current
        // draft. For example, before following "cam_fov" and after following "cam_fov_2", before
        // gains "cam_fov_2" as absent and after gains "cam_fov" as it is now.
        after.drafts.try_emplace(name, now ? std::optional<demomath::Spline>(*now) : std::nullopt);
    }
}

void restoreParameter(const ParameterState& state) {
    Params& params = Params::instance();
    ParamNamespace* space = params.editableNamespace(state.key.space);
    // An uneditable namespace restores nothing, bindings and drafts included.
    if (space == nullptr) return;
    if (state.key.type == "string") {
        const auto found = space->strings.find(state.key.name);
        if (found != space->strings.end()) found->second = state.text;
    } else {
        (void)setParameterComponents(*space, state.key, state.numbers);
    }
    // Every binding is cleared and only the snapshot's non-empty slots are bound again, so a
    // number unbound in the snapshot ends unbound.
    params.unbind(state.key);
    for (std::size_t i = 0; i < state.bindings.size(); ++i) {
        if (state.bindings[i]) params.bind(state.key, i, *state.bindings[i]);
    }
    ParameterEdits::instance().putBack(state.key, state.edit);
    auto& drafts = demomath::SplineDrafts::instance();
    for (const auto& [name, draft] : state.drafts) {
        if (draft) {
            drafts.put(*draft);
        } else {
            drafts.discard(name);
        }
        // Followers are renewed after each put or discard, so they take the restored draft state
        // at once.
        params.renewBindings({"spline", name});
    }
}

}  // namespace democore
