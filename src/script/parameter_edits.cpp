/*
 * Keeps unsaved parameter changes in a map from key to an entry holding the edit (value text and
 * the defining line it was made against), the value as the store held it, and its curve bindings.
 * note captures an entry from the store, reapply writes each entry back into the store and rebinds
 * it after a load, and save and writeRecovery pass the edits on to the script writer. entryOf and
 * putBack let undo swap one entry at a time.
 */
#include "script/parameter_edits.h"

#include "base/log.h"
#include "params/param_components.h"
#include "params/params.h"
#include "script/loaded_script.h"

namespace democore {
namespace {

// Puts the value into the store; false when the store has no such parameter.
bool restore(const ParamKey& key, const std::vector<float>& numbers, const std::string& text) {
    // A namespace the latest load did not create means the parameter is gone, so the entry is
    // skipped rather than recreated.
    ParamNamespace* space = Params::instance().editableNamespace(key.space);
    if (space == nullptr) return false;
    if (key.type != "string") return setParameterComponents(*space, key, numbers);
    const auto found = space->strings.find(key.name);
    if (found == space->strings.end()) return false;
    found->second = text;
    return true;
}

}  // namespace

ParameterEdits& ParameterEdits::instance() {
    static ParameterEdits edits;
    return edits;
}

void ParameterEdits::note(const ParamKey& key) {
    std::optional<ParameterEdit> edit = currentEdit(key);
    const ParamNamespace* space = Params::instance().editableNamespace(key.space);
    if (!edit || space == nullptr) return;
    // Numbers and text start empty and only the one matching the type is filled below; bindings
    // are taken now so that reapply can rebind curves that a reload would drop.
    Entry entry{std::move(*edit), {}, {}, Params::instance().bindingsOf(key)};
    if (key.type == "string") {
        entry.text = space->strings.at(key.name);
    } else if (const auto numbers = parameterComponents(*space, key)) {
        entry.numbers = *numbers;
    } else {
        // A number parameter whose components cannot be read is not recorded, and any earlier
        // entry for the key stays as it was.
        return;
    }
    entries_[key] = std::move(entry);
}

std::optional<ParameterEdits::Entry> ParameterEdits::entryOf(const ParamKey& key) const {
    const auto found = entries_.find(key);
    return found == entries_.end() ? std::nullopt : std::optional<Entry>(found->second);
}

void ParameterEdits::putBack(const ParamKey& key, const std::optional<Entry>& entry) {
    if (entry) {
        entries_[key] = *entry;
    } else {
        entries_.erase(key);
    }
}

std::set<ParamKey> ParameterEdits::keys() const {
    std::set<ParamKey> result;
    for (const auto& [key, entry] : entries_) result.insert(key);
    return result;
}

void ParameterEdits::reapply() {
    // A load that could not open the file left the store as it was, edits included.
    if (entries_.empty() || !LoadedScript::latest().opened) return;
    const std::string& path = LoadedScript::latest().path;
    int kept = 0;
    for (const auto& [key, entry] : entries_) {
        // A skipped entry stays in entries_, so a later load that defines the parameter again
        // restores it.
        if (!restore(key, entry.numbers, entry.text)) continue;
        for (std::size_t i = 0; i < entry.bindings.size(); ++i) {
            if (entry.bindings[i]) Params::instance().bind(key, i, *entry.bindings[i]);
        }
        ++kept;
        // Both sides are optional line bytes, so a line that was removed, or a line added where
        // there was none, also counts as a change.
        if (definingLine(key) != entry.edit.line) {
            Log::line("the line of ", key.space, " ", key.type, " ", key.name, " changed in ", path,
                      "; its unsaved value from the parameter view stays");
        }
    }
    Log::line("kept ", kept, kept == 1 ? " unsaved parameter change" : " unsaved parameter changes",
              " over the values read from ", path);
}

ParameterSaveResult ParameterEdits::save(const std::set<ParamKey>& holdBack) {
    std::vector<ParameterEdit> edits;
    for (const auto& [key, entry] : entries_) {
        if (!holdBack.contains(key)) edits.push_back(entry.edit);
    }
    ParameterSaveResult result = saveParameterEdits(edits);
    // Only keys that reached the file are forgotten; held-back, left-out and unmatched edits
    // remain for a later save or the recovery file.
    for (const ParamKey& key : result.savedKeys) entries_.erase(key);
    return result;
}

RecoveryResult ParameterEdits::writeRecovery() const {
    std::vector<ParameterEdit> edits;
    for (const auto& [key, entry] : entries_) edits.push_back(entry.edit);
    return writeParameterRecovery(edits);
}

}  // namespace democore
