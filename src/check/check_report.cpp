/*
 * Names the severities and sections, and keeps the Report's findings in the order they were added.
 * add appends a finding, count tallies one severity, and ordered returns pointers sorted for
 * output.
 */
#include "check/check_report.h"

#include <algorithm>

namespace democheck {

const char* severityName(Severity severity) {
    switch (severity) {
        case Severity::Error: return "error";
        case Severity::Warning: return "warning";
        case Severity::Note: return "note";
    }
    // Reached only for a value outside the enumerators; it falls back to "note".
    return "note";
}

const char* sectionName(Section section) {
    switch (section) {
        case Section::Script: return "Script";
        case Section::Assets: return "Assets";
        case Section::Shaders: return "Shaders";
        case Section::Parameters: return "Parameters";
        case Section::Timeline: return "Timeline";
        case Section::Text: return "Text";
        case Section::Music: return "Music";
        case Section::Flashes: return "Flashes";
        case Section::Legibility: return "Legibility";
        case Section::Cost: return "Cost";
    }
    return "";
}

Finding& Report::add(Severity severity, Section section, std::string message) {
    // emplace_back may reallocate, so a reference returned by add must not be held across another
    // add.
    Finding& finding = findings_.emplace_back();
    finding.severity = severity;
    finding.section = section;
    finding.message = std::move(message);
    return finding;
}

int Report::count(Severity severity) const {
    return static_cast<int>(
        std::count_if(findings_.begin(), findings_.end(), [severity](const Finding& f) { return f.severity == severity; }));
}

std::vector<const Finding*> Report::ordered() const {
    std::vector<const Finding*> list;
    // These pointers stay valid only while no finding is added.
    for (const Finding& finding : findings_) list.push_back(&finding);
    // The enum order puts Error and Script first. The stable sort keeps the order of addition
    // among findings with equal severity and section.
    std::stable_sort(list.begin(), list.end(), [](const Finding* a, const Finding* b) {
        if (a->severity != b->severity) return a->severity < b->severity;
        return a->section < b->section;
    });
    return list;
}

}  // namespace democheck
