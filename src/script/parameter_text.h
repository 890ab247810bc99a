// Parameter values as script text: the value tokens of a namespace line ("0.5", "1 0.5 0",
// "true", "gl_src_alpha"), in the notation the reader reads back.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "params/param_key.h"
#include "params/param_namespace.h"

namespace democore {

// The nine parameter types as the script spells them, in the order the writer groups them.
inline constexpr const char* kParameterTypes[] = {"float",  "int",  "vector3",   "color3", "color4",
                                                  "string", "bool", "blendmode", "range"};

// The names of the namespace's parameters of one type, in name order.
std::vector<std::string> parameterNames(const ParamNamespace& space, const std::string& type);

// Numbers in the script's notation, separated by single blanks.
std::string numbersText(std::initializer_list<float> values);
const char* trueFalse(bool on);
// The script's name of a blend factor, or null for a factor it cannot name.
const char* blendFactorName(int factor);

// The value tokens of the parameter as it stands in the namespace; nothing when the namespace has
// no such parameter, or a blend factor that the script cannot name.
std::optional<std::string> parameterValueText(const ParamNamespace& space, const std::string& type,
                                              const std::string& name);
// The same, looked up in the store; a component bound to a curve is written as its binding
// ("1 spline rise 0").
std::optional<std::string> parameterValueText(const ParamKey& key);

}  // namespace democore
