// Process-wide registry of the script's events, trigger lists and beats, by name.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/beat.h"
#include "core/event.h"
#include "core/trigger_list.h"

namespace democore {

class SyncRegistry {
public:
    static SyncRegistry& instance();

    // Forgets every record; each script load starts here.
    void clearAll();

    // Each stores a copy under the name, replacing an earlier record of that name.
    // A registered beat starts over from beat 0.
    void registerBeat(const std::string& name, const Beat& beat);
    void registerTriggers(const std::string& name, const TriggerList& list);
    void registerEvent(const std::string& name, const Event& event);

    // The record, or null after logging "Cannot find event <name>!" (or "triggers"); each
    // missing name is logged once until the next clearAll. Pointers stay valid until the
    // record is replaced or cleared.
    const Event* getEvent(const std::string& name);
    const TriggerList* getTriggers(const std::string& name);
    // Beats are not looked up with a message; null when unknown.
    const Beat* getBeat(const std::string& name) const;

    // The names of the events and trigger lists that were asked for and found since the last
    // clearAll: what the script defines and nothing reads is the rest.
    const std::set<std::string>& askedEvents() const { return askedEvents_; }
    const std::set<std::string>& askedTriggers() const { return askedTriggers_; }
    // Copies of the records in name order.
    std::vector<Event> allEvents() const;
    std::vector<TriggerList> allTriggerLists() const;
    // The first beat by name that has a tempo; null when none has.
    const Beat* firstBeatWithTempo() const;

    // Once per frame: every beat works out its state at the current demo time.
    void updateBeats();
    void updateBeatsAt(int t);
    // Once per frame after the demo's update: the new-beat flags have been seen.
    void clearBeatFlags();

private:
    SyncRegistry() = default;

    std::map<std::string, Beat> beats_;
    // A null entry remembers a name that was asked for and not found, so it is logged once.
    std::map<std::string, std::unique_ptr<TriggerList>> triggerLists_;
    std::map<std::string, std::unique_ptr<Event>> events_;
    std::set<std::string> askedEvents_;
    std::set<std::string> askedTriggers_;
};

}  // namespace democore
