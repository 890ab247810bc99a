#include "script/parameter_save.h"

#include <algorithm>
#include <fstream>
#include <iterator>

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

// The lines of a text without their line ends (LF, and a CR before it).
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin <= text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(begin, end - begin);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        begin = end + 1;
    }
    return lines;
}

enum class Place {
    Found,      // the line reads as it did when the value was set
    NoLine,     // no line of the script defines the parameter (code added it)
    Changed,    // the parameter's own line changed (or went) on disk since
    Ambiguous,  // the file changed and several lines read like the parameter's
};

struct Location {
    Place place = Place::NoLine;
    int line = 0;      // where to write when Found
    int fallback = 0;  // the line the latest load recorded, for a recovery that writes anyway
};

// Where the edit's parameter stands in `disk`. In the text the latest load read it is the line
// that load recorded; in a text changed since, the one line that still reads as the edit's line.
Location locate(const LoadedScript& script, const std::vector<std::string>& disk, bool diskIsLoaded,
                const ParameterEdit& edit) {
    const auto recorded = script.parameterLines.find(edit.key);
    const int recordedLine = recorded == script.parameterLines.end() ? 0 : recorded->second;
    if (!edit.line) return {Place::NoLine, 0, recordedLine};
    if (diskIsLoaded) {
        const bool same = recordedLine >= 1 && static_cast<std::size_t>(recordedLine) <= disk.size() &&
                          disk[static_cast<std::size_t>(recordedLine) - 1] == *edit.line;
        return {same ? Place::Found : Place::Changed, recordedLine, recordedLine};
    }
    std::vector<int> matches;
    for (std::size_t i = 0; i < disk.size(); ++i) {
        if (disk[i] == *edit.line) matches.push_back(static_cast<int>(i) + 1);
    }
    if (matches.size() == 1) return {Place::Found, matches.front(), recordedLine};
    return {matches.empty() ? Place::Changed : Place::Ambiguous, 0, recordedLine};
}

std::string leftOutBecause(Place place, const ParamKey& key, const std::string& path) {
    switch (place) {
        case Place::NoLine:
            return "left out " + describe(key) + ": no line of " + path + " defines it";
        case Place::Changed:
            return "left out " + describe(key) + ": its line in " + path +
                   " changed on disk since the value was set here; set it again to save over that line";
        case Place::Ambiguous:
            return "left out " + describe(key) + ": " + path +
                   " changed on disk and its line can no longer be told apart; reload (F1 keeps the change) "
                   "and save again";
        case Place::Found:
            break;
    }
    return {};
}

}  // namespace

std::optional<std::string> definingLine(const ParamKey& key) {
    const LoadedScript& script = LoadedScript::latest();
    const auto recorded = script.parameterLines.find(key);
    if (!script.opened || recorded == script.parameterLines.end()) return std::nullopt;
    const std::vector<std::string> lines = splitLines(script.text);
    const auto index = static_cast<std::size_t>(recorded->second);
    if (index < 1 || index > lines.size()) return std::nullopt;
    return lines[index - 1];
}

std::optional<ParameterEdit> currentEdit(const ParamKey& key) {
    const auto value = parameterValueText(key);
    if (!value) return std::nullopt;
    return ParameterEdit{key, *value, definingLine(key)};
}

ParameterSaveResult saveParameterValues(const std::vector<ParamKey>& changed) {
    std::vector<ParameterEdit> edits;
    for (const ParamKey& key : changed) {
        if (auto edit = currentEdit(key)) {
            edits.push_back(std::move(*edit));
        } else {
            // Not in the store at all: there is no value to write, and no line holds it.
            edits.push_back({key, std::string(), std::nullopt});
        }
    }
    return saveParameterEdits(edits);
}

ParameterSaveResult saveParameterEdits(const std::vector<ParameterEdit>& edits) {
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
    const std::optional<std::string> disk = readBytes(script.path);
    if (!disk) {
        say("not saved: " + script.path + " cannot be read now");
        return result;
    }
    const bool diskIsLoaded = *disk == script.text;
    const std::vector<std::string> diskLines = splitLines(*disk);

    std::vector<ValueEdit> valueEdits;
    std::vector<const ParameterEdit*> placed;
    for (const ParameterEdit& edit : edits) {
        const Location where = locate(script, diskLines, diskIsLoaded, edit);
        if (where.place != Place::Found) {
            say(leftOutBecause(where.place, edit.key, script.path));
            continue;
        }
        valueEdits.push_back({where.line, edit.key.type, edit.key.name, edit.value});
        placed.push_back(&edit);
    }
    const ValueEditResult edited = replaceParameterValues(*disk, valueEdits);
    for (const std::string& missing : edited.notFound) say("left out " + missing + ": the line does not hold it");
    if (edited.applied == 0) {
        say("nothing saved to " + script.path);
        return result;
    }
    if (!writeText(script.path, edited.text)) {
        say("not saved: could not write " + script.path);
        return result;
    }
    // Values are replaced within their lines, so the recorded line numbers still hold and a
    // second save needs no reload; a file changed on disk meanwhile is found by its lines anyway.
    if (diskIsLoaded) script.text = edited.text;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const auto& failed = edited.notFoundIndices;
        if (std::find(failed.begin(), failed.end(), i) == failed.end()) result.savedKeys.push_back(placed[i]->key);
    }
    result.written = true;
    result.saved = edited.applied;
    say("saved " + std::to_string(edited.applied) + (edited.applied == 1 ? " value" : " values") + " to " +
        script.path);
    return result;
}

RecoveryResult writeParameterRecovery(const std::vector<ParameterEdit>& edits) {
    RecoveryResult result;
    if (edits.empty()) return result;
    const LoadedScript& script = LoadedScript::latest();
    std::optional<std::string> base = readBytes(script.path);
    bool baseIsLoaded = base && *base == script.text;
    if (!base && script.opened) {
        // Gone from disk since: the text it was loaded from still shows where the values go.
        base = script.text;
        baseIsLoaded = true;
    }
    auto keep = [&result](const ParameterEdit& edit) {
        result.leftOut.push_back(describe(edit.key) + " = " + edit.value);
    };
    if (!base) {
        for (const ParameterEdit& edit : edits) keep(edit);
        return result;
    }
    const std::vector<std::string> lines = splitLines(*base);
    std::vector<ValueEdit> valueEdits;
    std::vector<const ParameterEdit*> placed;
    for (const ParameterEdit& edit : edits) {
        const Location where = locate(script, lines, baseIsLoaded, edit);
        // Nothing may be lost here: a line changed on disk still takes the value when it still
        // names the parameter (the writer checks that).
        const int line = where.place == Place::Found ? where.line : where.fallback;
        if (line <= 0) {
            keep(edit);
            continue;
        }
        valueEdits.push_back({line, edit.key.type, edit.key.name, edit.value});
        placed.push_back(&edit);
    }
    const ValueEditResult edited = replaceParameterValues(*base, valueEdits);
    for (std::size_t index : edited.notFoundIndices) keep(*placed[index]);
    if (edited.applied == 0) return result;
    result.path = script.path + ".unsaved";
    result.written = writeText(result.path, edited.text);
    return result;
}

}  // namespace democore
