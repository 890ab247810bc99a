/*
 * Converts a namespace parameter to and from a flat list of floats by dispatching on the key's
 * type string to the matching map. The key's space field is not consulted: the caller passes the
 * namespace. Both directions look the name up with find and never create a parameter.
 */
#include "params/param_components.h"

#include <cmath>

namespace democore {
namespace {

template <typename Map>
auto* find(Map& values, const std::string& name) {
    const auto found = values.find(name);
    return found == values.end() ? nullptr : &found->second;
}

}  // namespace

std::size_t componentCount(const std::string& type) {
    if (type == "float" || type == "int" || type == "bool") return 1;
    if (type == "range") return 2;
    if (type == "vector3" || type == "color3") return 3;
    if (type == "color4") return 4;
    return 0;
}

std::optional<std::vector<float>> parameterComponents(const ParamNamespace& space, const ParamKey& key) {
    const std::string& t = key.type;
    // A wrong type string or a name missing from its type's map both give nullopt; a name held in
    // another type's map does not count.
    if (t == "float") {
        if (auto* v = find(space.floats, key.name)) return std::vector<float>{*v};
    } else if (t == "int") {
        if (auto* v = find(space.ints, key.name)) return std::vector<float>{static_cast<float>(*v)};
    } else if (t == "bool") {
        if (auto* v = find(space.bools, key.name)) return std::vector<float>{*v ? 1.0f : 0.0f};
    } else if (t == "range") {
        if (auto* v = find(space.ranges, key.name)) return std::vector<float>{v->min, v->max};
    } else if (t == "vector3") {
        if (auto* v = find(space.vectors, key.name)) return std::vector<float>{v->x, v->y, v->z};
    } else if (t == "color3") {
        if (auto* v = find(space.colors3, key.name)) return std::vector<float>{v->r, v->g, v->b};
    } else if (t == "color4") {
        if (auto* v = find(space.colors4, key.name)) return std::vector<float>{v->r, v->g, v->b, v->a};
    }
    return std::nullopt;
}

bool setParameterComponents(ParamNamespace& space, const ParamKey& key, const std::vector<float>& values) {
    // The empty check also rejects string, blendmode and unknown types, whose count of 0 would
    // otherwise match an empty list.
    if (values.empty() || values.size() != componentCount(key.type)) return false;
    const auto& v = values;
    // Generic, so each branch's value converts to its map's type on assignment.
    const auto assign = [](auto* target, auto value) {
        if (target == nullptr) return false;
        *target = value;
        return true;
    };
    const std::string& t = key.type;
    if (t == "float") return assign(find(space.floats, key.name), v[0]);
    // lround rounds halves away from zero: 2.5 gives 3, -2.5 gives -3.
    if (t == "int") return assign(find(space.ints, key.name), static_cast<int>(std::lround(v[0])));
    // NaN compares unequal to 0, so it stores true.
    if (t == "bool") return assign(find(space.bools, key.name), v[0] != 0.0f);
    // min and max are taken in the given order, unsorted.
    if (t == "range") return assign(find(space.ranges, key.name), Range(v[0], v[1]));
    if (t == "vector3") return assign(find(space.vectors, key.name), Vector3(v[0], v[1], v[2]));
    if (t == "color3") return assign(find(space.colors3, key.name), Color3(v[0], v[1], v[2]));
    if (t == "color4") {
        Color4* colour = find(space.colors4, key.name);
        if (colour == nullptr) return false;
        // The fade state (alphaScale) is the scene's, not the author's: it stays.
        const float fade = colour->alphaScale;
        *colour = Color4(v[0], v[1], v[2], v[3]);
        colour->alphaScale = fade;
        return true;
    }
    return false;
}

}  // namespace democore
