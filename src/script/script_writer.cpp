#include "script/script_writer.h"

#include "base/text_file.h"
#include "gfx/texture_manager.h"
#include "params/params.h"
#include "script/parameter_text.h"

namespace democore {
namespace {

std::string parameterLine(const char* type, const std::string& name, const std::string& value) {
    return std::string("\t") + type + " " + name + " = " + value;
}

void appendNamespace(const std::string& name, const ParamNamespace& space, std::vector<std::string>& lines) {
    lines.push_back("namespace " + name);
    lines.push_back("{");
    for (const char* type : kParameterTypes) {
        for (const std::string& key : parameterNames(space, type)) {
            // Blend modes are written by name so that they read back (a factor the script cannot
            // name cannot be kept), and bound components as their bindings.
            const auto value = parameterValueText(ParamKey{name, type, key});
            lines.push_back(value ? parameterLine(type, key, *value) : "\tblendmodes not supported sorry");
        }
    }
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
