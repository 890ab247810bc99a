/*
 * Keeps one shared load record and lists all its problems for people.
 */
#include "script/loaded_script.h"

namespace democore {

LoadedScript& LoadedScript::latest() {
    static LoadedScript script;
    return script;
}

std::vector<std::string> LoadedScript::allProblems() const {
    std::vector<std::string> all = problems;
    // Each text problem becomes "line N: message", after the load's own problems.
    for (const ScriptParseError& problem : textProblems)
        all.push_back("line " + std::to_string(problem.line) + ": " + problem.message);
    return all;
}

}  // namespace democore
