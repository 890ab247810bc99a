// Parameter values changed while the production runs and not yet saved into the script. They
// outlive reloads: every load puts them back over the values it read, until "save" writes them
// into the script or the run ends and they go to a recovery file beside it.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "params/param_key.h"
#include "params/timed_value.h"
#include "script/parameter_save.h"

namespace democore {

class ParameterEdits {
public:
    static ParameterEdits& instance();

    // Records the parameter's value as it stands in the store now as an unsaved change, made
    // against its line as the latest load read it; components bound to curves are recorded as
    // their bindings. Nothing for a parameter the store lacks.
    void note(const ParamKey& key);
    bool contains(const ParamKey& key) const { return entries_.count(key) > 0; }
    std::set<ParamKey> keys() const;
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }

    // After a load: the unsaved values over the values just read. One whose parameter the
    // script no longer defines waits for a load that has it again.
    void reapply();
    // Writes them into the script, but those held back; those written are unsaved no more, the
    // others stay.
    ParameterSaveResult save(const std::set<ParamKey>& holdBack = {});
    // At the end of a run: the script with every unsaved value to "<script>.unsaved" (nothing
    // when there is none).
    RecoveryResult writeRecovery() const;
    // Forgets every change (tests, a fresh start).
    void clear() { entries_.clear(); }

    struct Entry {
        ParameterEdit edit;
        // The value as the store holds it: numbers for the number types, text for a string.
        std::vector<float> numbers;
        std::string text;
        // The components bound to curves (keyed in the parameter view), bound again after a load.
        std::vector<std::optional<ParamBinding>> bindings;
        bool operator==(const Entry&) const = default;
    };
    // The unsaved change of a parameter as it stands, and putting one back (or none): undo.
    std::optional<Entry> entryOf(const ParamKey& key) const;
    void putBack(const ParamKey& key, const std::optional<Entry>& entry);

private:
    std::map<ParamKey, Entry> entries_;
};

}  // namespace democore
