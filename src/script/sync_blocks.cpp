// "bpm", "trigger" and "event" bodies: the demo's beats, hit lists and timed moments.
#include "core/sync_registry.h"
#include "script/script_loader.h"
#include "script/script_values.h"

namespace democore {

void ScriptLoader::parseBeat(const std::string& name) {
    Beat beat;
    beat.name = name;
    parseKeyValues("BPM must start with {", [&](const std::string& key, const std::string& value) {
        if (key == "bpm") {
            if (!parseFloat(value, beat.bpm)) parseError("cannot parse BPM value!");
        } else if (key == "offset") {
            if (!parseInt(value, beat.offset)) parseError("cannot parse BPM offset!");
        } else {
            return false;
        }
        return true;
    });
    SyncRegistry::instance().registerBeat(name, beat);
}

void ScriptLoader::parseTriggers(const std::string& name) {
    TriggerList list(name);
    // Collected first and sorted once: hits written in descending order would otherwise cost
    // a shift of the whole list each.
    std::vector<Trigger> hits;
    if (openBody("triggers must start with {")) {
        // A bad time or length repeats the previous line's value, so a hit is never lost.
        Trigger previous;
        Tokens tokens;
        while (nextBodyLine(tokens, true)) {
            Trigger trigger{previous.time, previous.length, 1.0f};
            if (!parseInt(tokens[0], trigger.time)) parseError("cannot parse trigger time!");
            if (!parseInt(tokenAt(tokens, 1), trigger.length)) parseError("cannot parse trigger length!");
            // Power is read only from lines of exactly three tokens.
            if (tokens.size() == 3 && !parseFloat(tokens[2], trigger.power)) {
                parseError("cannot parse trigger power");
                trigger.power = 1.0f;
            }
            hits.push_back(trigger);
            previous = trigger;
        }
    }
    list.addAll(hits);
    SyncRegistry::instance().registerTriggers(name, list);
}

void ScriptLoader::parseEvent(const std::string& name) {
    Event event;
    event.name = name;
    parseKeyValues("Event must start with {", [&](const std::string& key, const std::string& value) {
        if (key == "time") {
            if (!parseInt(value, event.time)) parseError("cannot parse event time!");
        } else if (key == "length") {
            if (!parseInt(value, event.length)) parseError("cannot parse event value!");
        } else {
            return false;
        }
        return true;
    });
    SyncRegistry::instance().registerEvent(name, event);
}

}  // namespace democore
