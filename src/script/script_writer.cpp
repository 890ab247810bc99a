#include "script/script_writer.h"

#include <array>
#include <utility>

#include "core/text_file.h"
#include "gfx/texture_manager.h"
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

const char* blendFactorName(int factor) {
    for (const auto& [value, name] : kBlendFactorNames) {
        if (value == factor) return name;
    }
    return nullptr;
}

std::string numbers(std::initializer_list<float> values) {
    std::string text;
    for (float v : values) text += (text.empty() ? "" : " ") + formatNumber(v);
    return text;
}

std::string parameterLine(const char* type, const std::string& name, const std::string& value) {
    return std::string("\t") + type + " " + name + " = " + value;
}

const char* trueFalse(bool on) { return on ? "true" : "false"; }

void appendNamespace(const std::string& name, const ParamNamespace& space, std::vector<std::string>& lines) {
    lines.push_back("namespace " + name);
    lines.push_back("{");
    for (const auto& [key, v] : space.floats) lines.push_back(parameterLine("float", key, formatNumber(v)));
    for (const auto& [key, v] : space.ints) lines.push_back(parameterLine("int", key, formatNumber(v)));
    for (const auto& [key, v] : space.vectors) lines.push_back(parameterLine("vector3", key, numbers({v.x, v.y, v.z})));
    for (const auto& [key, v] : space.colors3) lines.push_back(parameterLine("color3", key, numbers({v.r, v.g, v.b})));
    // alphaScale is run-time fading state, not part of the colour.
    for (const auto& [key, v] : space.colors4) {
        lines.push_back(parameterLine("color4", key, numbers({v.r, v.g, v.b, v.a})));
    }
    for (const auto& [key, v] : space.strings) lines.push_back(parameterLine("string", key, v));
    for (const auto& [key, v] : space.bools) lines.push_back(parameterLine("bool", key, trueFalse(v)));
    for (const auto& [key, v] : space.blendModes) {
        // Written by name so that it reads back; a factor the script cannot name cannot be kept.
        const char* factor = blendFactorName(v);
        lines.push_back(factor ? parameterLine("blendmode", key, factor) : "\tblendmodes not supported sorry");
    }
    for (const auto& [key, v] : space.ranges) lines.push_back(parameterLine("range", key, numbers({v.min, v.max})));
    lines.push_back("}");
    lines.push_back("\n");  // with its own line end: two empty lines between blocks
}

void appendTexture(const std::string& name, const TextureOptions& options, std::vector<std::string>& lines) {
    lines.push_back("texture " + name);
    lines.push_back("{");
    lines.push_back(std::string("\tmipmap = ") + trueFalse(options.mipmap));
    lines.push_back(std::string("\twrap = ") + (options.wrap ? "repeat" : "clamp"));
    lines.push_back(std::string("\tfilter = ") + (options.filter ? "linear" : "nearest"));
    lines.push_back(std::string("\tretain = ") + trueFalse(options.retain));
    lines.push_back(std::string("\tupload = ") + trueFalse(options.upload));
    lines.push_back("}");
}

}  // namespace

std::vector<std::string> scriptLines() {
    std::vector<std::string> lines;
    for (const auto& [name, space] : Params::instance().namespaces()) appendNamespace(name, space, lines);
    for (const auto& [name, options] : TextureManager::instance().allOptions()) appendTexture(name, options, lines);
    return lines;
}

bool saveScript(const std::string& path) { return writeLines(path, scriptLines()); }

}  // namespace democore
