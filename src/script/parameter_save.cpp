#include "script/parameter_save.h"

#include <fstream>
#include <iterator>
#include <optional>

#include "base/log.h"
#include "base/text_file.h"
#include "script/loaded_script.h"
#include "script/parameter_lines.h"
#include "script/parameter_text.h"

namespace democore {
namespace {

std::optional<std::string> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string describe(const ParamKey& key) { return key.space + " " + key.type + " " + key.name; }

}  // namespace

ParameterSaveResult saveParameterValues(const std::vector<ParamKey>& changed) {
    ParameterSaveResult result;
    auto say = [&result](std::string message) {
        Log::line(message);
        result.messages.push_back(std::move(message));
    };
    LoadedScript& script = LoadedScript::latest();
    if (!script.opened) {
        say("not saved: the script " + script.path + " could not be read when it was loaded");
        return result;
    }
    if (readBytes(script.path) != script.text) {
        say("not saved: " + script.path + " changed on disk since it was loaded; load it again (F1) first");
        return result;
    }

    std::vector<ValueEdit> edits;
    for (const ParamKey& key : changed) {
        const auto line = script.parameterLines.find(key);
        const auto value = parameterValueText(key);
        if (line == script.parameterLines.end() || !value) {
            say("left out " + describe(key) + ": no line of " + script.path + " defines it");
            continue;
        }
        edits.push_back({line->second, key.type, key.name, *value});
    }
    const ValueEditResult edited = replaceParameterValues(script.text, edits);
    for (const std::string& missing : edited.notFound) say("left out " + missing + ": the line does not hold it");
    if (edited.applied == 0) {
        say("nothing saved to " + script.path);
        return result;
    }
    if (!writeText(script.path, edited.text)) {
        say("not saved: could not write " + script.path);
        return result;
    }
    // The file now holds what was written, so a second save needs no reload.
    script.text = edited.text;
    result.written = true;
    result.saved = edited.applied;
    say("saved " + std::to_string(edited.applied) + (edited.applied == 1 ? " value" : " values") + " to " +
        script.path);
    return result;
}

}  // namespace democore
