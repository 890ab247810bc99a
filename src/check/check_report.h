// The production check's findings: each an error, a warning or a note under one heading, with
// the line, time, file or measured value that places it. Written as text for people and as
// JSON for CI; any error makes the check fail.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace democheck {

enum class Severity { Error, Warning, Note };
// In report order.
enum class Section { Script, Assets, Shaders, Parameters, Timeline, Text, Music, Flashes, Legibility, Cost };

const char* severityName(Severity severity);  // "error", "warning", "note"
const char* sectionName(Section section);     // "Script", "Assets", ...

struct Finding {
    Severity severity = Severity::Note;
    Section section = Section::Script;
    std::string message;
    std::optional<int> line;     // of the file (the script when no file is given)
    std::optional<int> timeMs;   // demo time
    std::string file;            // path under the production's folder
    std::string name;            // of the asset, parameter, event ...
    std::optional<double> value; // a measure: contrast ratio, LUFS, ms per frame ...
    std::vector<std::string> files;  // the paths a finding about many files holds (the unused ones)
    std::string didYouMean;          // for a name missing: the path of a file of a near name
};

class Report {
public:
    std::string production;  // the production's title
    int width = 0;           // the size it was checked at
    int height = 0;
    int stepMs = 0;           // demo time per frame (0 with a frame rate)
    int fps = 0;              // frames a second (0 with a step)
    int frames = 0;           // frames drawn in the first pass
    bool partial = false;     // the frames stopped (--frames) before the production's end
    int endMs = 0;            // the production's end (or the visit's)
    int lastMs = 0;           // the first pass's last frame

    // Adds the finding and returns it, so its places can be filled in.
    Finding& add(Severity severity, Section section, std::string message);
    const std::vector<Finding>& findings() const { return findings_; }
    int count(Severity severity) const;
    // Error, warning and note, each by heading in report order, in the order they were found.
    std::vector<const Finding*> ordered() const;
    // 1 when there is an error, else 0.
    int exitCode() const { return count(Severity::Error) > 0 ? 1 : 0; }

private:
    std::vector<Finding> findings_;
};

std::string formatText(const Report& report);
std::string formatJson(const Report& report);

}  // namespace democheck
