/*
 * Keeps the script's named beats, trigger lists and events in one process-wide registry, built as
 * a function-local static. Beats are held by value. Trigger lists and events are held by
 * unique_ptr, so a lookup of an unknown name can leave a null entry; that entry stops the "Cannot
 * find" message from repeating, and the all-records copies skip it. Each frame, updateBeats moves
 * every beat to the demo clock's time, and clearBeatFlags resets the new-beat flags after the
 * frame's update.
 */
#include "core/sync_registry.h"

#include "core/asset_use.h"
#include "core/demo_system.h"
#include "base/log.h"
#include "base/quoted_text.h"

namespace democore {
namespace {

template <typename Record>
const Record* findOrRemember(std::map<std::string, std::unique_ptr<Record>>& records, const std::string& name,
                             const char* kind, AssetKind assetKind, std::set<std::string>& asked) {
    // try_emplace inserts a null entry only for a new name, so the message is logged on the first
    // miss alone; a name that is found is never reinserted.
    const auto [entry, inserted] = records.try_emplace(name);
    if (inserted) Log::line("Cannot find ", kind, " ", quotedText(name), "!");
    // A found record is noted as asked; a null entry, new or remembered, is reported to AssetUse
    // on every call.
    if (entry->second) {
        if (!asked.contains(name)) asked.insert(name);
    } else {
        AssetUse::instance().missing(assetKind, name);
    }
    return entry->second.get();
}

template <typename Record>
std::vector<Record> presentRecords(const std::map<std::string, std::unique_ptr<Record>>& records) {
    std::vector<Record> result;
    for (const auto& entry : records) {
        // Null entries left by failed lookups are skipped; iterating the map gives name order.
        if (entry.second) result.push_back(*entry.second);
    }
    return result;
}

}  // namespace

SyncRegistry& SyncRegistry::instance() {
    static SyncRegistry registry;
    return registry;
}

void SyncRegistry::clearAll() {
    beats_.clear();
    triggerLists_.clear();
    events_.clear();
    askedEvents_.clear();
    askedTriggers_.clear();
}

void SyncRegistry::registerBeat(const std::string& name, const Beat& beat) {
    // operator[] creates or overwrites the entry, and restart then works on the stored copy, not
    // on the caller's beat.
    Beat& stored = beats_[name] = beat;
    stored.restart();
}

void SyncRegistry::registerTriggers(const std::string& name, const TriggerList& list) {
    // Replacing an entry, including a remembered null, invalidates pointers handed out for the old
    // record.
    triggerLists_[name] = std::make_unique<TriggerList>(list);
}

void SyncRegistry::registerEvent(const std::string& name, const Event& event) {
    events_[name] = std::make_unique<Event>(event);
}

const Event* SyncRegistry::getEvent(const std::string& name) {
    return findOrRemember(events_, name, "event", AssetKind::Event, askedEvents_);
}

const TriggerList* SyncRegistry::getTriggers(const std::string& name) {
    return findOrRemember(triggerLists_, name, "triggers", AssetKind::Triggers, askedTriggers_);
}

const Beat* SyncRegistry::getBeat(const std::string& name) const {
    const auto found = beats_.find(name);
    return found == beats_.end() ? nullptr : &found->second;
}

std::vector<Event> SyncRegistry::allEvents() const { return presentRecords(events_); }

std::vector<TriggerList> SyncRegistry::allTriggerLists() const { return presentRecords(triggerLists_); }

const Beat* SyncRegistry::firstBeatWithTempo() const {
    for (const auto& entry : beats_) {
        // bpm above 0 counts as a tempo; because beats_ is a map, "first" means first by name.
        if (entry.second.bpm > 0) return &entry.second;
    }
    return nullptr;
}

void SyncRegistry::updateBeats() { updateBeatsAt(DemoSystem::instance().getTime()); }

void SyncRegistry::updateBeatsAt(int t) {
    for (auto& entry : beats_) entry.second.updateAt(t);
}

void SyncRegistry::clearBeatFlags() {
    for (auto& entry : beats_) entry.second.newBeat = false;
}

}  // namespace democore
