// A parameter's value as a list of numbers, for editors that show each number on a slider: one
// for a float, int or bool, two for a range, three for a vector or colour, four for a colour
// with alpha. Strings and blend modes have none.
#pragma once

#include <optional>
#include <vector>

#include "params/param_key.h"
#include "params/param_namespace.h"

namespace democore {

// How many numbers the type has (0 for string and blendmode).
std::size_t componentCount(const std::string& type);
// The numbers, or nothing when the namespace has no such parameter.
std::optional<std::vector<float>> parameterComponents(const ParamNamespace& space, const ParamKey& key);
// Stores the numbers into an existing parameter (ints rounded to the nearest, bools as non-zero);
// false when there is no such parameter or the count is wrong.
bool setParameterComponents(ParamNamespace& space, const ParamKey& key, const std::vector<float>& values);

}  // namespace democore
