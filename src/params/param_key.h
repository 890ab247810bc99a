// Names one parameter of the store: its namespace, its type as the script spells it ("float",
// "vector3", ...) and its name. The same name may stand in several types of one namespace.
#pragma once

#include <compare>
#include <string>

namespace democore {

struct ParamKey {
    std::string space;
    std::string type;
    std::string name;

    auto operator<=>(const ParamKey&) const = default;
};

}  // namespace democore
