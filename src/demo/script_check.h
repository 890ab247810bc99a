// Tells before a reload whether the script can be used at all, and tells at the start why a run
// will show nothing, so that neither case passes without a word in the log.
#pragma once

#include <string>
#include <vector>

namespace democore {

class TimelineEntry;

enum class ScriptState { Usable, Unreadable, Empty };

// Reads the script as the loader would; an empty one has no line left after comments.
ScriptState checkScript(const std::string& path);

// One line explaining why the run ends at once or draws nothing, or nothing when it will play.
void explainEmptyRun(ScriptState script, const std::string& path, int endTime, const std::vector<int>& entryStarts);

}  // namespace democore
