// One named group of typed parameters, as a "namespace" block of the script declares them.
#pragma once

#include <map>
#include <string>

#include "math/color.h"
#include "math/range.h"
#include "math/vector3.h"

namespace democore {

// Nine independent maps: the same name may be used once per type (an int "size" and a float
// "size" are two parameters). Maps are ordered by name so that writing them back is stable.
struct ParamNamespace {
    std::map<std::string, float> floats;
    std::map<std::string, int> ints;
    std::map<std::string, Vector3> vectors;
    std::map<std::string, Color3> colors3;
    std::map<std::string, Color4> colors4;
    std::map<std::string, std::string> strings;
    std::map<std::string, bool> bools;
    // OpenGL blend factors (GL_ZERO, GL_SRC_ALPHA, ...).
    std::map<std::string, int> blendModes;
    std::map<std::string, Range> ranges;

    void clear();
    bool empty() const;
};

}  // namespace democore
