// Keys set on parameters in the running program (the parameter view's key button and the
// sliders of keyed rows). A keyed number follows a spline whose key at the current demo time
// holds the value the author gave; the keys stay drafts until "save" writes their splines and the
// parameters' binding lines, or the run ends and the recovery files keep them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "params/param_key.h"
#include "script/parameter_save.h"

namespace democore {

// True for the types whose numbers can follow curves: float, vector3, color3, color4, range.
bool canKey(const std::string& type);

// The spline a number of the parameter is bound to when first keyed: "<namespace>_<name>", with
// "_x", "_r", "_min" and so on for the numbers of vectors, colours and ranges, and "_2", "_3"...
// when a spline file, a draft or another binding already has that name.
std::string newSplineName(const ParamKey& key, std::size_t component);
// That name without the number: "<namespace>_<name>" and the component's suffix.
std::string splineNameBase(const ParamKey& key, std::size_t component);

// The spline that number `component` of the parameter follows, or nothing.
std::optional<std::string> splineOf(const ParamKey& key, std::size_t component);
// Binds the number to the spline (an unsaved change of its script line) unless it follows it
// already; the parameters following the spline take its draft or file at once.
void followSpline(const ParamKey& key, std::size_t component, const std::string& spline);

// Keys every number of the parameter at `timeMs` with its value at that time.
void keyParameter(const ParamKey& key, int timeMs);
// Sets the key of one number at `timeMs` (changing the key there or adding one). A number that
// follows no curve is bound to a new spline first, an unsaved change of its script line.
void keyComponent(const ParamKey& key, std::size_t component, int timeMs, float value);
// Whether a curve of the parameter has a key at `timeMs` (within a frame or so).
bool hasKeyAt(const ParamKey& key, int timeMs);
// Whether a curve the parameter follows has keys not saved yet.
bool hasUnsavedKeys(const ParamKey& key);
// Whether anything keyed or changed waits for "save".
bool hasUnsavedParameterWork();

// The parameter view's "save": the keyed splines to their files first, each whole or not at all,
// then the changed values and bindings into the script. A binding whose spline could not be
// written stays unsaved with it, so the script never names a curve that is not on disk.
ParameterSaveResult saveParameterWork();

}  // namespace democore
