#include "params/params.h"

#include "base/log.h"
#include "base/text_file.h"
#include "core/demo_system.h"

namespace democore {
namespace {

// Inserts unless present; the caller logs the duplicate. True when the value went in.
template <typename Map, typename Value>
bool insertNew(Map& map, const std::string& name, const Value& value) {
    return map.emplace(name, value).second;
}

// The stored value, or the default after the "doesn't exist" line naming the type as `typeName`.
template <typename Map>
typename Map::mapped_type lookup(const Map& map, const std::string& name, const char* typeName,
                                 const typename Map::mapped_type& fallback, ParamReads* reads, const std::string& space,
                                 const char* type) {
    const auto found = map.find(name);
    if (reads != nullptr) reads->note({space, type, name}, found != map.end());
    if (found != map.end()) return found->second;
    Log::line("trying to get ", typeName, " \"", name, "\" from params though it doesn't exist!");
    return fallback;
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
        if (!read.contains(key)) read.insert(std::move(key));
    } else {
        missing.try_emplace(std::move(key), DemoSystem::instance().getTime());
    }
}

void Params::trackReads(bool on) { reads_ = on ? std::make_unique<ParamReads>() : nullptr; }

Params& Params::instance() {
    static Params params;
    return params;
}

void Params::setCurrentNamespace(const std::string& name) { currentNamespace_ = toLowerAscii(name); }

void Params::addFloat(const std::string& space, const std::string& name, float value) {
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

float Params::getFloat(const std::string& space, const std::string& name) {
    return lookup(namespaceNamed(space).floats, name, "float", 0.0f, reads_.get(), space, "float");
}

int Params::getInt(const std::string& space, const std::string& name) {
    return lookup(namespaceNamed(space).ints, name, "int", 0, reads_.get(), space, "int");
}

Vector3 Params::getVector3(const std::string& space, const std::string& name) {
    return lookup(namespaceNamed(space).vectors, name, "Vector3", Vector3(), reads_.get(), space, "vector3");
}

Color3 Params::getColor3(const std::string& space, const std::string& name) {
    return lookup(namespaceNamed(space).colors3, name, "Color3", Color3(), reads_.get(), space, "color3");
}

Color4 Params::getColor4(const std::string& space, const std::string& name) {
    return lookup(namespaceNamed(space).colors4, name, "Color4", Color4(0.0f, 0.0f, 0.0f, 0.0f), reads_.get(), space, "color4");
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
    return lookup(namespaceNamed(space).ranges, name, "range", Range(), reads_.get(), space, "range");
}

void Params::clearAll() {
    for (auto& entry : namespaces_) entry.second.clear();
}

void Params::reset() {
    reads_.reset();
    namespaces_.clear();
    currentNamespace_.clear();
}

}  // namespace democore
