// What the latest script load read and met: the file's bytes, the problems it reported and the
// line on which each parameter of the store was defined. The live tools build on it: the reload
// report shows the problems, and saving edited parameters writes them back onto those lines.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "params/param_key.h"
#include "script/marker.h"
#include "script/text_line.h"

namespace democore {

struct ScriptParseError {
    int line = 0;  // 1-based line of the file
    std::string message;
    bool operator==(const ScriptParseError&) const = default;
};

struct LoadedScript {
    std::string path;
    // Counts the loads, so that views of the store can tell that it was filled anew.
    int generation = 0;
    bool opened = false;
    std::string text;  // the file's bytes as they were read
    // One line per problem, for people: "line 12: cannot parse float".
    std::vector<std::string> problems;
    // The parse errors among them, each with its line.
    std::vector<ScriptParseError> parseErrors;
    // The 1-based line that defined each parameter the load added to the store (the first
    // definition, which is the one the store keeps).
    std::map<ParamKey, int> parameterLines;
    // The lines of its "text" blocks, in the order they stand.
    std::vector<TextLine> textLines;
    // The moments its "markers" blocks name, by time; a marker added at run time joins them.
    std::vector<Marker> markers;
    // What laying those lines out met (a character the font lacks), each with its line; set by
    // the scene that lays them out, after the load.
    std::vector<ScriptParseError> textProblems;

    // The load's problems and the text's, one line each for people.
    std::vector<std::string> allProblems() const;

    // The record of the latest load through ScriptLoader::load.
    static LoadedScript& latest();
};

}  // namespace democore
