// The check's report for CI, as JSON: the run, the counts and every finding with its places.
// The one place the engine uses the JSON library.
#include <nlohmann/json.hpp>

#include "check/check_report.h"

namespace democheck {

std::string formatJson(const Report& report) {
    using nlohmann::ordered_json;
    ordered_json root;
    root["production"] = report.production;
    root["width"] = report.width;
    root["height"] = report.height;
    if (report.fps > 0) {
        root["fps"] = report.fps;
    } else {
        root["stepMs"] = report.stepMs;
    }
    root["frames"] = report.frames;
    root["partial"] = report.partial;
    root["errors"] = report.count(Severity::Error);
    root["warnings"] = report.count(Severity::Warning);
    root["notes"] = report.count(Severity::Note);
    ordered_json findings = ordered_json::array();
    for (const Finding* finding : report.ordered()) {
        ordered_json item;
        item["severity"] = severityName(finding->severity);
        item["section"] = sectionName(finding->section);
        item["message"] = finding->message;
        if (finding->line) item["line"] = *finding->line;
        if (finding->timeMs) item["timeMs"] = *finding->timeMs;
        if (!finding->file.empty()) item["file"] = finding->file;
        if (!finding->name.empty()) item["name"] = finding->name;
        if (finding->value) item["value"] = *finding->value;
        if (!finding->didYouMean.empty()) item["didYouMean"] = finding->didYouMean;
        if (!finding->files.empty()) item["files"] = finding->files;
        findings.push_back(std::move(item));
    }
    root["findings"] = std::move(findings);
    // Text from damaged files may hold bytes that are not UTF-8; they are replaced, not fatal.
    return root.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace democheck
