// A parameter as the author's changes leave it: its value, what it follows, its unsaved change
// and the unsaved keys of its curves. Taken before and after a change in the parameter view, it
// is what undo and redo put back, so "unsaved" stays true to what is on disk.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "params/param_key.h"
#include "params/timed_value.h"
#include "script/parameter_edits.h"
#include "splines/spline.h"

namespace democore {

struct ParameterState {
    ParamKey key;
    std::vector<float> numbers;
    std::string text;
    std::vector<std::optional<ParamBinding>> bindings;
    std::optional<ParameterEdits::Entry> edit;
    // The curves it follows by name: their unsaved drafts, or nothing where the file speaks.
    std::map<std::string, std::optional<demomath::Spline>> drafts;
};

bool sameState(const ParameterState& a, const ParameterState& b);

ParameterState captureParameter(const ParamKey& key);
// Two captures of one change, each made to name the drafts of every curve either follows: a curve
// bound by the change had no draft before it.
void matchDrafts(ParameterState& before, ParameterState& after);
// Puts everything back as captured; the production reads it from the next frame on.
void restoreParameter(const ParameterState& state);

}  // namespace democore
