// The process-wide store of typed parameters that the script fills and the scenes read by name.
// Reading never fails: a missing parameter is logged and answered with a fixed default, so a
// production keeps running with a half-written script.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "params/param_key.h"
#include "params/param_namespace.h"
#include "params/timed_value.h"

namespace democore {

// Which parameters the scenes read, and which they asked for in vain (with the demo time of the
// first request); kept while a check runs.
struct ParamReads {
    std::set<ParamKey> read;
    std::map<ParamKey, int> missing;
    void note(ParamKey key, bool found);
};

// The value over a component of a parameter at a demo time, or nothing to leave it alone.
using ParamOverlay = std::function<std::optional<float>(const ParamKey& key, std::size_t component, int timeMs)>;

class Params {
public:
    static Params& instance();

    // The namespace that the one-argument getters read; stored in lower case.
    void setCurrentNamespace(const std::string& name);
    const std::string& currentNamespace() const { return currentNamespace_; }

    // Adding never overwrites: a second parameter of the same type and name is logged and
    // dropped, the first definition wins. A missing namespace is created.
    void addFloat(const std::string& space, const std::string& name, float value);
    void addInt(const std::string& space, const std::string& name, int value);
    void addVector3(const std::string& space, const std::string& name, const Vector3& value);
    void addColor3(const std::string& space, const std::string& name, const Color3& value);
    void addColor4(const std::string& space, const std::string& name, const Color4& value);
    void addString(const std::string& space, const std::string& name, const std::string& value);
    void addBool(const std::string& space, const std::string& name, bool value);
    void addBlendMode(const std::string& space, const std::string& name, int factor);
    void addRange(const std::string& space, const std::string& name, const Range& value);

    // Getters return a copy, or log and return the type's default when the parameter is missing
    // (0, 0, (0,0,0), (0,0,0), (0,0,0,0), "", true, GL_ZERO, (0,0)). Asking a namespace that
    // does not exist creates it empty.
    float getFloat(const std::string& space, const std::string& name);
    int getInt(const std::string& space, const std::string& name);
    Vector3 getVector3(const std::string& space, const std::string& name);
    Color3 getColor3(const std::string& space, const std::string& name);
    Color4 getColor4(const std::string& space, const std::string& name);
    std::string getString(const std::string& space, const std::string& name);
    bool getBool(const std::string& space, const std::string& name);
    int getBlendMode(const std::string& space, const std::string& name);
    Range getRange(const std::string& space, const std::string& name);

    // The same, in the current namespace.
    float getFloat(const std::string& name) { return getFloat(currentNamespace_, name); }
    int getInt(const std::string& name) { return getInt(currentNamespace_, name); }
    Vector3 getVector3(const std::string& name) { return getVector3(currentNamespace_, name); }
    Color3 getColor3(const std::string& name) { return getColor3(currentNamespace_, name); }
    Color4 getColor4(const std::string& name) { return getColor4(currentNamespace_, name); }
    std::string getString(const std::string& name) { return getString(currentNamespace_, name); }
    bool getBool(const std::string& name) { return getBool(currentNamespace_, name); }
    int getBlendMode(const std::string& name) { return getBlendMode(currentNamespace_, name); }
    Range getRange(const std::string& name) { return getRange(currentNamespace_, name); }

    // Empties every namespace but keeps the namespaces themselves: a script reload starts here.
    // Bindings go too; a bound parameter's last value is remembered for its next binding.
    void clearAll();
    // How many times the store has been emptied (each script load, each reset): who keeps
    // something per parameter sees from it that the names may have changed.
    std::uint64_t clears() const { return clears_; }

    // Component `component` of the parameter (0 for a float; x y z, r g b a, min max) follows the
    // named source over demo time: every read gives its value at the current demo time. While the
    // source has no value (a missing spline) the component keeps its last value, 0 at first.
    void bind(const ParamKey& key, std::size_t component, const ParamBinding& binding);
    // The parameter follows nothing any more; its value stays as it stands.
    void unbind(const ParamKey& key);
    // Brings the stored value of a bound parameter to the current demo time, as a read would
    // (for views that show it while no scene reads it).
    void bringToNow(const ParamKey& key);
    // The bindings of a parameter by component (empty when it has none).
    std::vector<std::optional<ParamBinding>> bindingsOf(const ParamKey& key) const;
    bool isBound(const ParamKey& key) const { return bound_.contains(key); }
    // Every bound parameter, in key order.
    std::vector<ParamKey> boundKeys() const;
    // The components bound to this source ask for it again at their next read: its file was
    // saved anew (the spline editor), so the production follows at once.
    void renewBindings(const ParamBinding& binding);
    // Where bindings find their values; without one, bound components keep their values.
    void setTimedValueSource(TimedValueSource source) { source_ = std::move(source); }
    // Values laid over the parameters' own (a sync editor's keyed tracks): a component for which
    // the overlay has a value reads that value, over the script's value or binding. Nothing of it
    // is stored, so nothing of it is written back into the script; null removes it.
    void setOverlay(ParamOverlay overlay) { overlay_ = std::move(overlay); }
    // The bindings whose source had no value when first asked since the load, with the reason.
    const std::map<ParamKey, std::string>& bindingProblems() const { return bindingProblems_; }

    // All namespaces in name order (byte-wise), for writing them back as script text.
    const std::map<std::string, ParamNamespace>& namespaces() const { return namespaces_; }

    // The namespaces for changing values in place (the parameter view): the scenes see a new
    // value at their next read. Names and types stay the script's.
    std::map<std::string, ParamNamespace>& editableNamespaces() { return namespaces_; }
    // One of them; null when the store has no namespace of that name (asking creates none).
    ParamNamespace* editableNamespace(const std::string& name) {
        const auto found = namespaces_.find(name);
        return found == namespaces_.end() ? nullptr : &found->second;
    }

    // Starts (afresh) or stops noting every read; null while not tracking.
    void trackReads(bool on);
    const ParamReads* reads() const { return reads_.get(); }

    // Forgets everything, namespaces and current namespace included; for tests.
    void reset();

private:
    struct BoundComponent {
        ParamBinding binding;
        std::shared_ptr<const TimedValue> value;
        bool asked = false;  // the source has been asked for it since the load
    };
    using BoundParameter = std::vector<std::optional<BoundComponent>>;

    Params() = default;
    ParamNamespace& namespaceNamed(const std::string& name) { return namespaces_[name]; }
    // The stored value, brought to the current demo time when the parameter is bound.
    template <typename Value>
    Value& animated(Value& value, const std::string& space, const char* type, const std::string& name);
    // A value of a type that can be bound: looked up as any other, then brought to now.
    template <typename Value>
    Value readBindable(std::map<std::string, Value>& values, const std::string& space, const std::string& name,
                       const char* typeName, const char* type, const Value& fallback);
    // The overlay's values laid over a value read.
    template <typename Value>
    void overlaid(Value& value, const ParamKey& key) const;
    // The component's source, asked once per load; null (said once) when it has no value.
    const TimedValue* sourceOf(const ParamKey& key, BoundComponent& component);

    std::string currentNamespace_;
    std::map<std::string, ParamNamespace> namespaces_;
    std::uint64_t clears_ = 0;
    std::unique_ptr<ParamReads> reads_;
    TimedValueSource source_;
    ParamOverlay overlay_;
    std::map<ParamKey, BoundParameter> bound_;
    std::map<ParamKey, std::string> bindingProblems_;
    // The components of bound parameters as the last load left them, by key.
    std::map<ParamKey, std::vector<float>> lastBoundValues_;
};

}  // namespace democore
