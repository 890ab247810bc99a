// The check's report for people: a header, then errors, warnings and notes, each grouped under
// its heading (a finding about many files lists them under it), then the counts.
#include <sstream>

#include "check/check_report.h"

namespace democheck {
namespace {

// One takes the singular and every other count, 0 included, the plural, so 0 reads "0 errors".
std::string plural(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

const char* severityHeading(Severity severity) {
    switch (severity) {
        case Severity::Error: return "Errors";
        case Severity::Warning: return "Warnings";
        case Severity::Note: return "Notes";
    }
    return "";
}

}  // namespace

// Each severity scans the whole list from report.ordered() and keeps only its own findings, so
// that order decides how they group into sections.
std::string formatText(const Report& report) {
    std::ostringstream out;
    out << "Check of " << report.production << " at " << report.width << "x" << report.height << ", ";
    if (report.fps > 0) {
        out << report.fps << " frames a second";
    } else {
        out << report.stepMs << " ms a frame";
    }
    out << ", " << report.frames << " frames";
    // Only a partial run says how far it got, as its last frame's time against the end time.
    if (report.partial) out << " (partial: to " << report.lastMs << " ms of " << report.endMs << " ms)";
    out << "\n";
    const std::vector<const Finding*> findings = report.ordered();
    for (Severity severity : {Severity::Error, Severity::Warning, Severity::Note}) {
        const int count = report.count(severity);
        if (count == 0) continue;
        out << "\n" << severityHeading(severity) << " (" << count << ")\n";
        bool first = true;
        // A section heading is printed whenever the section differs from the previous finding's of
        // this severity; first forces the opening one, so the Script start value never suppresses
        // it, and a section that recurs after another gets its heading again.
        Section section = Section::Script;
        for (const Finding* finding : findings) {
            if (finding->severity != severity) continue;
            if (first || finding->section != section) out << "  " << sectionName(finding->section) << "\n";
            first = false;
            section = finding->section;
            out << "    " << finding->message << "\n";
            for (const std::string& file : finding->files) out << "      " << file << "\n";
        }
    }
    out << "\n"
        << plural(report.count(Severity::Error), "error", "errors") << ", "
        << plural(report.count(Severity::Warning), "warning", "warnings") << ", "
        << plural(report.count(Severity::Note), "note", "notes") << "\n";
    return out.str();
}

}  // namespace democheck
