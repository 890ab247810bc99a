/*
 * Holds the process-wide parameter store and the machinery that animates it. Adds go through
 * insertNew, so the first definition of a type and name wins; getters go through lookup, which
 * logs a miss, notes the read while tracking and answers a fallback. Floats, vectors, colours and
 * ranges also pass readBindable: bound components are written into the stored value at the current
 * demo time via animated and sourceOf, then the overlay is laid over the returned copy only.
 * clearAll snapshots bound values into lastBoundValues_ before emptying, so a bind after the
 * reload's adds restores them.
 */
#include "params/params.h"

#include "base/log.h"
#include "base/text_file.h"
#include "core/demo_system.h"

namespace democore {
namespace {

// Inserts unless present; the caller logs the duplicate. True when the value went in.
template <typename Map, typename Value>
bool insertNew(Map& map, const std::string& name, const Value& value) {
    // emplace leaves an existing entry unchanged, and .second is false then.
    return map.emplace(name, value).second;
}

// The stored value, or the default after the "doesn't exist" line naming the type as `typeName`.
template <typename Map>
typename Map::mapped_type lookup(const Map& map, const std::string& name, const char* typeName,
                                 const typename Map::mapped_type& fallback, ParamReads* reads, const std::string& space,
                                 const char* type) {
    const auto found = map.find(name);
    // Noted whether found or not, and only while tracking is on (reads non-null).
    if (reads != nullptr) reads->note({space, type, name}, found != map.end());
    if (found != map.end()) return found->second;
    Log::line("trying to get ", typeName, " \"", name, "\" from params though it doesn't exist!");
    return fallback;
}

// The numbers a bindable value is made of, by component.
float* component(float& value, std::size_t i) { return i == 0 ? &value : nullptr; }
// Each overload returns null past its last component, which ends the loops in overlaid and
// clearAll and makes out-of-range bound indices do nothing.
float* component(Vector3& value, std::size_t i) {
    return i == 0 ? &value.x : i == 1 ? &value.y : i == 2 ? &value.z : nullptr;
}
float* component(Color3& value, std::size_t i) {
    return i == 0 ? &value.r : i == 1 ? &value.g : i == 2 ? &value.b : nullptr;
}
float* component(Color4& value, std::size_t i) {
    return i == 0 ? &value.r : i == 1 ? &value.g : i == 2 ? &value.b : i == 3 ? &value.a : nullptr;
}
float* component(Range& value, std::size_t i) { return i == 0 ? &value.min : i == 1 ? &value.max : nullptr; }

// The stored numbers of a bindable parameter, or null when the store has none of that key.
template <typename Map>
auto* storedValue(Map& map, const std::string& name) {
    const auto found = map.find(name);
    return found == map.end() ? nullptr : &found->second;
}

// Applies `visit` to the parameter's stored value when its type can be bound.
template <typename Visit>
void withBindable(ParamNamespace& space, const ParamKey& key, Visit visit) {
    // int, bool, string and blendmode are not bindable, and a missing parameter is not visited
    // either: visit runs at most once.
    if (key.type == "float") {
        if (auto* v = storedValue(space.floats, key.name)) visit(*v);
    } else if (key.type == "vector3") {
        if (auto* v = storedValue(space.vectors, key.name)) visit(*v);
    } else if (key.type == "color3") {
        if (auto* v = storedValue(space.colors3, key.name)) visit(*v);
    } else if (key.type == "color4") {
        if (auto* v = storedValue(space.colors4, key.name)) visit(*v);
    } else if (key.type == "range") {
        if (auto* v = storedValue(space.ranges, key.name)) visit(*v);
    }
}

void logDuplicate(const char* typeName, const std::string& name) {
    Log::line("trying to add ", typeName, " \"", name, "\" into params though it already exists!");
}

template <typename Number>
void logDuplicateWithValue(const char* typeName, const std::string& name, Number value) {
    Log::line("trying to add ", typeName, " \"", name, "\" with value ", value,
              " into params though it already exists!");
}

}  // namespace

void ParamReads::note(ParamKey key, bool found) {
    if (found) {
        // A key stays in read once found; missing keeps the demo time of the first miss only, so a
        // key missed and later added appears in both.
        if (!read.contains(key)) read.insert(std::move(key));
    } else {
        missing.try_emplace(std::move(key), DemoSystem::instance().getTime());
    }
}

// Turning on discards earlier notes; turning off makes lookup skip noting.
void Params::trackReads(bool on) { reads_ = on ? std::make_unique<ParamReads>() : nullptr; }

Params& Params::instance() {
    static Params params;
    return params;
}

// Only this name is lowered; namespaces named in the other calls are matched as given.
void Params::setCurrentNamespace(const std::string& name) { currentNamespace_ = toLowerAscii(name); }

void Params::addFloat(const std::string& space, const std::string& name, float value) {
    // namespaceNamed creates a missing namespace through operator[].
    if (!insertNew(namespaceNamed(space).floats, name, value)) logDuplicateWithValue("float", name, value);
}

void Params::addInt(const std::string& space, const std::string& name, int value) {
    if (!insertNew(namespaceNamed(space).ints, name, value)) logDuplicateWithValue("int", name, value);
}

void Params::addBlendMode(const std::string& space, const std::string& name, int factor) {
    if (!insertNew(namespaceNamed(space).blendModes, name, factor)) logDuplicateWithValue("blendmode", name, factor);
}

void Params::addVector3(const std::string& space, const std::string& name, const Vector3& value) {
    if (!insertNew(namespaceNamed(space).vectors, name, value)) logDuplicate("vector3", name);
}

void Params::addColor3(const std::string& space, const std::string& name, const Color3& value) {
    if (!insertNew(namespaceNamed(space).colors3, name, value)) logDuplicate("color3", name);
}

void Params::addColor4(const std::string& space, const std::string& name, const Color4& value) {
    if (!insertNew(namespaceNamed(space).colors4, name, value)) logDuplicate("color4", name);
}

void Params::addString(const std::string& space, const std::string& name, const std::string& value) {
    // This message has always had two blanks before the quote; log readers may match on it.
    if (!insertNew(namespaceNamed(space).strings, name, value)) logDuplicate("string ", name);
}

void Params::addBool(const std::string& space, const std::string& name, bool value) {
    if (!insertNew(namespaceNamed(space).bools, name, value)) logDuplicate("bool", name);
}

void Params::addRange(const std::string& space, const std::string& name, const Range& value) {
    if (!insertNew(namespaceNamed(space).ranges, name, value)) logDuplicate("range", name);
}

template <typename Value>
Value& Params::animated(Value& value, const std::string& space, const char* type, const std::string& name) {
    // Here value is the stored map entry, so timed values written below stay in the store: a later
    // read, bringToNow or clearAll sees them.
    if (bound_.empty()) return value;
    const ParamKey key{space, type, name};
    const auto found = bound_.find(key);
    if (found == bound_.end()) return value;
    const int now = DemoSystem::instance().getTime();
    for (std::size_t i = 0; i < found->second.size(); ++i) {
        std::optional<BoundComponent>& bound = found->second[i];
        // Unbound slots are empty; a slot whose source has no value, or whose index has no
        // component in this type, is left as it was.
        if (!bound) continue;
        const TimedValue* source = sourceOf(key, *bound);
        const std::optional<float> timed = source != nullptr ? source->valueAt(now) : std::nullopt;
        if (float* number = component(value, i); number != nullptr && timed) *number = *timed;
    }
    return value;
}

template <typename Value>
Value Params::readBindable(std::map<std::string, Value>& values, const std::string& space, const std::string& name,
                           const char* typeName, const char* type, const Value& fallback) {
    // lookup runs first so the miss is logged and the read noted even when the value is then
    // animated.
    const Value value = lookup(values, name, typeName, fallback, reads_.get(), space, type);
    // With neither bindings nor overlay the plain copy is the answer, the common case.
    if (bound_.empty() && !overlay_) return value;
    Value* stored = storedValue(values, name);
    if (stored == nullptr) return value;
    // animated writes the store; the overlay below touches only this copy, so it never reaches
    // namespaces() or the script written back.
    Value result = bound_.empty() ? *stored : animated(*stored, space, type, name);
    if (overlay_) overlaid(result, ParamKey{space, type, name});
    return result;
}

template <typename Value>
void Params::overlaid(Value& value, const ParamKey& key) const {
    const int now = DemoSystem::instance().getTime();
    // Loops until component() returns null: 1 number for a float, 2 for a range, 3 for a vector or
    // colour3, 4 for color4.
    for (std::size_t i = 0; float* number = component(value, i); ++i) {
        if (const std::optional<float> laid = overlay_(key, i, now)) *number = *laid;
    }
}

const TimedValue* Params::sourceOf(const ParamKey& key, BoundComponent& bound) {
    // asked stays true after a failed ask, so the source is queried once per load until
    // renewBindings or bind resets it.
    if (!bound.asked) {
        bound.asked = true;
        TimedValueFound found = source_ ? source_(bound.binding.kind, bound.binding.name)
                                        : TimedValueFound{nullptr, "nothing supplies " + bound.binding.kind + " values"};
        bound.value = std::move(found.value);
        if (!bound.value) {
            const std::string why = key.type + " " + key.space + "." + key.name + " follows " + bound.binding.kind +
                                    " " + bound.binding.name + ", but " + found.problem;
            Log::line(why, ": it keeps its last value");
            // try_emplace keeps the first reason when several components of one key fail.
            bindingProblems_.try_emplace(key, why);
        }
    }
    // Null when the source gave nothing; animated then leaves the component alone.
    return bound.value.get();
}

void Params::bind(const ParamKey& key, std::size_t index, const ParamBinding& binding) {
    BoundParameter& bound = bound_[key];
    // Growing fills lower slots with empty optionals, which stay unbound.
    if (bound.size() <= index) bound.resize(index + 1);
    // A new binding of a slot replaces the old one and will ask its source afresh.
    bound[index] = BoundComponent{binding, nullptr, false};
    // Until its source answers, the component has the value it had before the load.
    const auto last = lastBoundValues_.find(key);
    // Nothing is restored when the key was not bound at the last clearAll, or when the parameter
    // is not yet added: bind must follow the reload's adds.
    if (last == lastBoundValues_.end() || index >= last->second.size()) return;
    withBindable(namespaceNamed(key.space), key, [&](auto& value) {
        if (float* number = component(value, index)) *number = last->second[index];
    });
}

void Params::renewBindings(const ParamBinding& binding) {
    for (auto& [key, bound] : bound_) {
        for (std::optional<BoundComponent>& component : bound) {
            // ParamBinding's != decides the match, so every component of every key bound to this
            // source is renewed.
            if (!component || component->binding != binding) continue;
            component->asked = false;
            component->value = nullptr;
            // The key's problem entry goes; a renewed component that still finds nothing records
            // it again at its next read.
            bindingProblems_.erase(key);
        }
    }
}

void Params::unbind(const ParamKey& key) {
    // The stored value keeps whatever animated last wrote into it.
    bound_.erase(key);
    bindingProblems_.erase(key);
}

void Params::bringToNow(const ParamKey& key) {
    if (!bound_.contains(key)) return;
    // Updates the store without an overlay and without noting a read.
    withBindable(namespaceNamed(key.space), key,
                 [&](auto& value) { (void)animated(value, key.space, key.type.c_str(), key.name); });
}

std::vector<ParamKey> Params::boundKeys() const {
    std::vector<ParamKey> keys;
    for (const auto& [key, bound] : bound_) keys.push_back(key);
    return keys;
}

std::vector<std::optional<ParamBinding>> Params::bindingsOf(const ParamKey& key) const {
    std::vector<std::optional<ParamBinding>> result;
    const auto found = bound_.find(key);
    if (found == bound_.end()) return result;
    for (const auto& bound : found->second) {
        // An unbound slot below the highest bound index shows as nullopt.
        result.push_back(bound ? std::optional<ParamBinding>(bound->binding) : std::nullopt);
    }
    return result;
}

float Params::getFloat(const std::string& space, const std::string& name) {
    return readBindable(namespaceNamed(space).floats, space, name, "float", "float", 0.0f);
}

int Params::getInt(const std::string& space, const std::string& name) {
    // ints, strings, bools and blend modes skip readBindable: they are never animated or overlaid.
    return lookup(namespaceNamed(space).ints, name, "int", 0, reads_.get(), space, "int");
}

Vector3 Params::getVector3(const std::string& space, const std::string& name) {
    return readBindable(namespaceNamed(space).vectors, space, name, "Vector3", "vector3", Vector3());
}

Color3 Params::getColor3(const std::string& space, const std::string& name) {
    return readBindable(namespaceNamed(space).colors3, space, name, "Color3", "color3", Color3());
}

Color4 Params::getColor4(const std::string& space, const std::string& name) {
    return readBindable(namespaceNamed(space).colors4, space, name, "Color4", "color4", Color4(0.0f, 0.0f, 0.0f, 0.0f));
}

std::string Params::getString(const std::string& space, const std::string& name) {
    return lookup(namespaceNamed(space).strings, name, "string", std::string(), reads_.get(), space, "string");
}

bool Params::getBool(const std::string& space, const std::string& name) {
    return lookup(namespaceNamed(space).bools, name, "bool", true, reads_.get(), space, "bool");
}

int Params::getBlendMode(const std::string& space, const std::string& name) {
    return lookup(namespaceNamed(space).blendModes, name, "blendmode", 0, reads_.get(), space, "blendmode");
}

Range Params::getRange(const std::string& space, const std::string& name) {
    return readBindable(namespaceNamed(space).ranges, space, name, "range", "range", Range());
}

void Params::clearAll() {
    ++clears_;
    // Not a structured binding: some compilers refuse to capture one in the lambda below.
    for (const auto& entry : bound_) {
        const ParamKey& key = entry.first;
        const BoundParameter& bound = entry.second;
        // One number per slot of the binding, 0 for a slot past the type's components; a parameter
        // not in the store leaves the list empty, so a later bind restores nothing.
        std::vector<float> numbers;
        withBindable(namespaceNamed(key.space), key, [&](auto& value) {
            for (std::size_t i = 0; i < bound.size(); ++i) {
                const float* number = component(value, i);
                numbers.push_back(number != nullptr ? *number : 0.0f);
            }
        });
        // Entries of keys not bound now stay from earlier loads; only reset() drops them.
        lastBoundValues_[key] = std::move(numbers);
    }
    bound_.clear();
    bindingProblems_.clear();
    // Namespaces stay as empty entries; the current namespace, overlay, source and read tracking
    // all survive.
    for (auto& entry : namespaces_) entry.second.clear();
}

void Params::reset() {
    ++clears_;
    // Unlike clearAll, the last bound values go too, so a bind after reset restores nothing; the
    // timed-value source is the one setting kept.
    reads_.reset();
    overlay_ = nullptr;
    bound_.clear();
    bindingProblems_.clear();
    lastBoundValues_.clear();
    namespaces_.clear();
    currentNamespace_.clear();
}

}  // namespace democore
