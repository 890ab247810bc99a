/*
 * Turns stored parameter values back into the value tokens of script namespace lines.
 * parameterValueText picks the map for the type by its script spelling, finds the name and formats
 * the value with numbersText, trueFalse or blendFactorName. The ParamKey overload looks the
 * namespace up in the Params store. When any component is bound, it writes each bound component as
 * its binding's kind and name and the rest as numbers.
 */
#include "script/parameter_text.h"

#include <array>
#include <utility>

#include "params/param_components.h"
#include "params/params.h"
#include "script/number_format.h"

namespace democore {
namespace {

// The names the script's blendmode lines accept; GL_SRC_COLOR (0x300) has none.
constexpr std::array<std::pair<int, const char*>, 10> kBlendFactorNames{{
    {0, "gl_zero"},
    {1, "gl_one"},
    {0x301, "gl_one_minus_src_color"},
    {0x302, "gl_src_alpha"},
    {0x303, "gl_one_minus_src_alpha"},
    {0x304, "gl_dst_alpha"},
    {0x305, "gl_one_minus_dst_alpha"},
    {0x306, "gl_dst_color"},
    {0x307, "gl_one_minus_dst_color"},
    {0x308, "gl_src_alpha_saturate"},
}};

// Finds name in one typed map and hands its value to format; an absent name gives nothing rather
// than an empty string.
template <typename Map, typename Format>
std::optional<std::string> lookUp(const Map& values, const std::string& name, Format format) {
    const auto found = values.find(name);
    if (found == values.end()) return std::nullopt;
    return format(found->second);
}

// Copies each key in the map's iteration order and never looks at the values.
template <typename Map>
std::vector<std::string> keys(const Map& values) {
    std::vector<std::string> names;
    for (const auto& [name, value] : values) names.push_back(name);
    return names;
}

}  // namespace

// Only the exact lower-case spellings of kParameterTypes match; any other type, "Float" included,
// gives an empty list and no error.
std::vector<std::string> parameterNames(const ParamNamespace& space, const std::string& type) {
    if (type == "float") return keys(space.floats);
    if (type == "int") return keys(space.ints);
    if (type == "vector3") return keys(space.vectors);
    if (type == "color3") return keys(space.colors3);
    if (type == "color4") return keys(space.colors4);
    if (type == "string") return keys(space.strings);
    if (type == "bool") return keys(space.bools);
    if (type == "blendmode") return keys(space.blendModes);
    if (type == "range") return keys(space.ranges);
    return {};
}

std::string numbersText(std::initializer_list<float> values) {
    std::string text;
    // The blank goes before every number but the first, so {1, 0.5, 0} gives three formatNumber
    // results joined by single blanks, with none at either end.
    for (float v : values) text += (text.empty() ? "" : " ") + formatNumber(v);
    return text;
}

const char* trueFalse(bool on) { return on ? "true" : "false"; }

// A linear search of the ten pairs, which are kBlendFactors of script_values.cpp turned round, so
// a factor that parseBlendFactor read is written back under the same name.
const char* blendFactorName(int factor) {
    for (const auto& [value, name] : kBlendFactorNames) {
        if (value == factor) return name;
    }
    return nullptr;
}

std::optional<std::string> parameterValueText(const ParamNamespace& space, const std::string& type,
                                              const std::string& name) {
    if (type == "float") return lookUp(space.floats, name, [](float v) { return formatNumber(v); });
    if (type == "int") return lookUp(space.ints, name, [](int v) { return formatNumber(v); });
    if (type == "vector3") return lookUp(space.vectors, name, [](const Vector3& v) { return numbersText({v.x, v.y, v.z}); });
    if (type == "color3") return lookUp(space.colors3, name, [](const Color3& v) { return numbersText({v.r, v.g, v.b}); });
    // alphaScale is run-time fading state, not part of the colour.
    if (type == "color4") {
        return lookUp(space.colors4, name, [](const Color4& v) { return numbersText({v.r, v.g, v.b, v.a}); });
    }
    if (type == "string") return lookUp(space.strings, name, [](const std::string& v) { return v; });
    if (type == "bool") return lookUp(space.bools, name, [](bool v) { return std::string(trueFalse(v)); });
    if (type == "range") return lookUp(space.ranges, name, [](const Range& v) { return numbersText({v.min, v.max}); });
    // Handled apart from lookUp because an unnamed factor must yield nothing, not a null pointer
    // turned into a string.
    if (type == "blendmode") {
        const auto found = space.blendModes.find(name);
        if (found == space.blendModes.end()) return std::nullopt;
        const char* factor = blendFactorName(found->second);
        return factor ? std::optional<std::string>(factor) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> parameterValueText(const ParamKey& key) {
    const Params& params = Params::instance();
    const auto space = params.namespaces().find(key.space);
    if (space == params.namespaces().end()) return std::nullopt;
    const auto bindings = params.bindingsOf(key);
    if (bindings.empty()) return parameterValueText(space->second, key.type, key.name);
    // A bound component is written as its binding, so that the curve survives the write.
    const auto numbers = parameterComponents(space->second, key);
    if (!numbers) return std::nullopt;
    std::string text;
    for (std::size_t i = 0; i < numbers->size(); ++i) {
        if (i > 0) text += ' ';
        // bindings may be shorter than the components or hold empty entries; either case counts as
        // unbound. For a color4 with only its alpha bound, the first three components come out as
        // numbers and the fourth as kind and name.
        const bool bound = i < bindings.size() && bindings[i];
        text += bound ? bindings[i]->kind + " " + bindings[i]->name : formatNumber((*numbers)[i]);
    }
    return text;
}

}  // namespace democore
