// What the script says against what the production did with it: parse errors, parameters asked
// for and missing or defined and never read, events and trigger lists nothing read, and the
// demo's timeline against its scenes, its end time and its song.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "check/check_report.h"
#include "params/param_key.h"
#include "script/loaded_script.h"

namespace democore {
class Demo;
}

namespace democheck {

// Each parse error with its line; an unreadable script is an error too.
void auditScript(Report& report, const democore::LoadedScript& script);

// Parameters asked for that the script does not define (with the demo time first asked), and,
// after a whole run (wholeRun), those the script defines (with their lines) that nothing read: a
// run stopped early has not seen what reads them later.
void auditParameters(Report& report, const std::map<democore::ParamKey, int>& missing,
                     const std::set<democore::ParamKey>& read, const std::map<democore::ParamKey, int>& defined,
                     bool wholeRun = true);

// Parameters bound to a source that gave no value (a spline file missing, unreadable or empty),
// with the reason, each at the line that binds it.
void auditBindings(Report& report, const std::map<democore::ParamKey, std::string>& problems,
                   const std::map<democore::ParamKey, int>& defined);

// Events and trigger lists the script defines that nothing asked for.
void auditSyncNames(Report& report, const std::vector<std::string>& events, const std::set<std::string>& askedEvents,
                    const std::vector<std::string>& triggers, const std::set<std::string>& askedTriggers);

// What the timeline check needs to know of a demo.
struct TimelineFacts {
    struct Entry {
        std::string scene;
        int start = 0;
        int end = 0;
        bool bound = false;  // a registered scene has that name
    };
    struct Span {
        std::string name;
        int start = 0;
        int end = 0;
    };
    int endTime = 0;
    int songLengthMs = 0;  // 0 when the song could not be read
    std::string song;
    std::vector<Entry> entries;
    std::vector<Span> events;
    std::vector<Span> triggers;  // one per hit
};

TimelineFacts timelineFacts(const democore::Demo& demo, int songLengthMs);

// A song this much longer than the end time is cut off noticeably.
inline constexpr int kSongOverrunMs = 10000;

void auditTimeline(Report& report, const TimelineFacts& facts);

}  // namespace democheck
