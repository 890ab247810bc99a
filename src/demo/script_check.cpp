/*
 * Sorts a script into usable, unreadable or empty by reading it with a throwaway ScriptLoader, and
 * logs at most one reason a run will show nothing, trying script state, end time and entry starts
 * in that order.
 */
#include "demo/script_check.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "base/log.h"
#include "script/script_loader.h"

namespace democore {

ScriptState checkScript(const std::string& path) {
    // With the error_code overload, is_regular_file does not throw; on error it gives false and
    // the script counts as unreadable.
    std::error_code error;
    // Checked quietly first: the loader's own message would make two lines of one problem.
    if (!std::filesystem::is_regular_file(path, error) || !std::ifstream(path, std::ios::binary)) {
        return ScriptState::Unreadable;
    }
    ScriptLoader loader;
    if (!loader.readFile(path)) return ScriptState::Unreadable;
    return loader.lines().empty() ? ScriptState::Empty : ScriptState::Usable;
}

void explainEmptyRun(ScriptState script, const std::string& path, int endTime, const std::vector<int>& entryStarts) {
    if (script == ScriptState::Unreadable) {
        Log::line("script ", path, " could not be read: nothing to play");
    } else if (script == ScriptState::Empty) {
        Log::line("script ", path, " is empty: nothing to play");
    } else if (endTime <= 0) {
        Log::line("endtime is ", endTime, ": the demo ends at once");
    } else if (std::none_of(entryStarts.begin(), entryStarts.end(), [endTime](int start) { return start < endTime; })) {
        Log::line("no timeline entry starts before the endtime ", endTime, ": nothing is drawn");
    }
}

}  // namespace democore
