// The production's words against its font, its end and each other: characters the font lacks,
// lines that start or fade out after the end, and lines that lie over each other on screen
// while both can be seen.
#pragma once

#include <string>
#include <vector>

#include "check/check_report.h"
#include "core/scene.h"
#include "script/loaded_script.h"

namespace democheck {

struct TextFacts {
    std::string scriptPath;
    std::vector<democore::TextLine> lines;
    std::vector<democore::ScriptParseError> problems;  // met when the lines were laid out
    std::vector<democore::TextPlacement> placements;   // where the shown lines stand
    int endMs = 0;
};

void auditText(Report& report, const TextFacts& facts);

// Whether two placed texts can be seen at one moment and come closer on screen than a quarter of
// a line's height (the glow's reach), so that they read as one.
bool overlapOnScreen(const democore::TextPlacement& a, const democore::TextPlacement& b);

}  // namespace democheck
