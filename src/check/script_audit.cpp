/*
 * Turns what the script declares and what the run recorded into report findings: an unreadable
 * script or its parse errors, parameters missing or never read, bindings that gave no value,
 * unread events and trigger lists, and timeline problems. timelineFacts copies the demo's
 * timeline, the sync registry's events and trigger hits, and the song length into plain data.
 * auditTimeline then judges that data without touching the engine. Each audit only appends
 * findings to the report. The caller chooses the data each audit gets, including whether the run
 * was whole.
 */
#include "check/script_audit.h"

#include "demo/demo.h"
#include "core/sync_registry.h"
#include "gfx/shader_manager.h"
#include "scenes/shader_scene.h"

namespace democheck {
namespace {

std::string keyText(const democore::ParamKey& key) { return key.type + " " + key.space + "." + key.name; }

std::string span(int start, int end) { return std::to_string(start) + ".." + std::to_string(end) + " ms"; }

}  // namespace

void auditScript(Report& report, const democore::LoadedScript& script) {
    // An unreadable script yields this one error and nothing else, since there are no parse errors
    // to list.
    if (!script.opened) {
        Finding& f = report.add(Severity::Error, Section::Script, script.path + " cannot be read");
        f.file = script.path;
        return;
    }
    for (const democore::ScriptParseError& error : script.parseErrors) {
        Finding& f = report.add(Severity::Error, Section::Script,
                                "line " + std::to_string(error.line) + ": " + error.message);
        f.line = error.line;
        f.file = script.path;
    }
}

void auditParameters(Report& report, const std::map<democore::ParamKey, int>& missing,
                     const std::set<democore::ParamKey>& read, const std::map<democore::ParamKey, int>& defined,
                     bool wholeRun) {
    // Each missing key maps to the demo time it was first asked for and gives one error, named by
    // its space and name without the type.
    for (const auto& [key, firstMs] : missing) {
        Finding& f = report.add(Severity::Error, Section::Parameters,
                                keyText(key) + " is asked for but not defined by the script, first at " +
                                    std::to_string(firstMs) + " ms");
        f.name = key.space + "." + key.name;
        f.timeMs = firstMs;
    }
    // Missing parameters above are reported even after a partial run, since a miss that happened
    // is certain; only the unread check waits for a whole run.
    if (!wholeRun) return;
    // defined maps each key to the script line that defines it, and each key absent from read
    // gives a warning at that line.
    for (const auto& [key, line] : defined) {
        if (read.contains(key)) continue;
        Finding& f = report.add(Severity::Warning, Section::Parameters,
                                "line " + std::to_string(line) + ": " + keyText(key) + " is never read");
        f.name = key.space + "." + key.name;
        f.line = line;
    }
}

void auditBindings(Report& report, const std::map<democore::ParamKey, std::string>& problems,
                   const std::map<democore::ParamKey, int>& defined) {
    for (const auto& [key, why] : problems) {
        // A problem key need not appear in defined; then the message is the bare reason and the
        // finding carries no line.
        const auto line = defined.find(key);
        Finding& f = report.add(Severity::Error, Section::Parameters,
                                (line != defined.end() ? "line " + std::to_string(line->second) + ": " : "") + why);
        f.name = key.space + "." + key.name;
        if (line != defined.end()) f.line = line->second;
    }
}

void auditSyncNames(Report& report, const std::vector<std::string>& events, const std::set<std::string>& askedEvents,
                    const std::vector<std::string>& triggers, const std::set<std::string>& askedTriggers) {
    for (const std::string& name : events) {
        if (askedEvents.contains(name)) continue;
        // add returns the new finding by reference, so its name is set in the same expression.
        report.add(Severity::Warning, Section::Parameters, "event " + name + " is never read").name = name;
    }
    for (const std::string& name : triggers) {
        if (askedTriggers.contains(name)) continue;
        report.add(Severity::Warning, Section::Parameters, "trigger list " + name + " is never read").name = name;
    }
}

TimelineFacts timelineFacts(const democore::Demo& demo, int songLengthMs) {
    TimelineFacts facts;
    facts.endTime = demo.getEndTime();
    facts.songLengthMs = songLengthMs;
    for (const auto& entry : demo.timeline()) {
        // A shader scene without its program draws nothing, as an entry without a scene.
        const auto* shaderScene = dynamic_cast<const democore::ShaderScene*>(entry->scene);
        const bool drawn = shaderScene == nullptr ||
                           democore::ShaderManager::instance().shaders().count(shaderScene->name()) != 0;
        // bound is false both for a null scene pointer and for a shader scene without its program,
        // so auditTimeline reports both as naming no scene.
        facts.entries.push_back({entry->sceneName, entry->start, entry->end, entry->scene != nullptr && drawn});
    }
    const democore::SyncRegistry& sync = democore::SyncRegistry::instance();
    for (const democore::Event& event : sync.allEvents())
        facts.events.push_back({event.name, event.time, static_cast<int>(std::int64_t{event.time} + event.length)});
    for (const democore::TriggerList& list : sync.allTriggerLists()) {
        // Each hit of each list becomes its own span under the list's name, so a list with three
        // stray hits gives three findings.
        for (const democore::Trigger& hit : list.triggers())
            facts.triggers.push_back({list.name(), hit.time, static_cast<int>(std::int64_t{hit.time} + hit.length)});
    }
    return facts;
}

void auditTimeline(Report& report, const TimelineFacts& facts) {
    const int end = facts.endTime;
    // Entries are checked before the end time, so their findings appear even when endtime is 0 or
    // less.
    for (const TimelineFacts::Entry& entry : facts.entries) {
        if (!entry.bound) {
            report.add(Severity::Error, Section::Timeline,
                       "timeline entry " + entry.scene + " at " + span(entry.start, entry.end) + " names no scene")
                .name = entry.scene;
        } else if (entry.end <= entry.start) {
            // An unbound entry is reported only as unbound; this never-active test reaches bound
            // entries alone, such as one at 2000..2000 ms.
            report.add(Severity::Warning, Section::Timeline,
                       "timeline entry " + entry.scene + " at " + span(entry.start, entry.end) + " is never active")
                .name = entry.scene;
        }
    }
    // Without an end nothing is played, and nothing can lie outside it either.
    if (end <= 0) {
        report.add(Severity::Error, Section::Timeline, "endtime is " + std::to_string(end) + ": the demo ends at once");
        return;
    }
    for (const TimelineFacts::Span& event : facts.events) {
        // An event must lie wholly within 0..end: with end 60000, an event at 59000..61000 is
        // warned about although it starts inside.
        if (event.start >= 0 && event.end <= end) continue;
        Finding& f = report.add(Severity::Warning, Section::Timeline,
                                "event " + event.name + " at " + span(event.start, event.end) + " is outside 0.." +
                                    std::to_string(end) + " ms");
        f.name = event.name;
        f.timeMs = event.start;
    }
    for (const TimelineFacts::Span& hit : facts.triggers) {
        // A trigger is judged by its start alone and must come before end: a hit at exactly end is
        // outside, and its length is ignored.
        if (hit.start >= 0 && hit.start < end) continue;
        Finding& f = report.add(Severity::Warning, Section::Timeline,
                                "trigger " + hit.name + " at " + std::to_string(hit.start) + " ms is outside 0.." +
                                    std::to_string(end) + " ms");
        f.name = hit.name;
        f.timeMs = hit.start;
    }
    // A song length of 0 means the song could not be read, so the song comparison is skipped.
    if (facts.songLengthMs <= 0) return;
    // With end 60000: a song of 55000 ms warns that the last 5000 ms are silent; one of 75000 ms
    // runs 15000 past, over kSongOverrunMs, and is cut off; one of 68000 ms passes.
    if (end > facts.songLengthMs) {
        Finding& f = report.add(Severity::Warning, Section::Timeline,
                                "endtime " + std::to_string(end) + " ms is past the song's end at " +
                                    std::to_string(facts.songLengthMs) + " ms: the last " +
                                    std::to_string(end - facts.songLengthMs) + " ms are silent");
        f.timeMs = facts.songLengthMs;
    } else if (facts.songLengthMs - end > kSongOverrunMs) {
        Finding& f = report.add(Severity::Warning, Section::Timeline,
                                "the song lasts " + std::to_string(facts.songLengthMs) + " ms, " +
                                    std::to_string(facts.songLengthMs - end) + " ms past the endtime " +
                                    std::to_string(end) + " ms: it is cut off");
        f.timeMs = end;
    }
}

}  // namespace democheck
