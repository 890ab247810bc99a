// "namespace" bodies: lines of type, name, "=" and value tokens, added to the parameter store.
#include <optional>
#include <type_traits>
#include <vector>

#include "base/log.h"
#include "base/quoted_text.h"
#include "params/timed_value.h"
#include "params/params.h"
#include "script/script_loader.h"
#include "script/script_values.h"

namespace democore {
namespace {

constexpr std::size_t kFirstValue = 3;

using Bindings = std::vector<std::optional<ParamBinding>>;

// Reads `count` components from the first value token on, each a number or a binding such as
// "spline NAME" (a value that follows the spline over demo time, 0 until it answers); false when
// one is neither.
bool parseComponents(const ScriptLoader::Tokens& tokens, float* values, std::size_t count, Bindings& bindings) {
    bindings.assign(count, std::nullopt);
    std::size_t at = kFirstValue;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& token = tokenAt(tokens, at);
        if (isBindingKind(token)) {
            const std::string& name = tokenAt(tokens, at + 1);
            if (name.empty()) return false;
            values[i] = 0.0f;
            bindings[i] = ParamBinding{token, name};
            at += 2;
        } else if (parseFloat(token, values[i])) {
            ++at;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

void ScriptLoader::parseNamespace() {
    if (!openBody("namespace must start with {")) return;
    Params& params = Params::instance();
    Tokens tokens;
    while (nextBodyLine(tokens, true)) {
        const std::string& type = tokens[0];
        const std::string& name = tokenAt(tokens, 1);
        // Unlike key = value blocks, a missing "=" does not end the body: the value is still
        // taken from the fourth token.
        if (tokenAt(tokens, 2) != "=") parseError("syntax error");

        // A line too short to name a parameter has been reported above and adds nothing. A store
        // that can still refuse its value (bool, blendmode) answers whether it added it.
        auto add = [&](auto&& store) {
            if (currentNamespace_.empty()) {
                parseError("trying to add parameter to an empty namespace!");
            } else if (!name.empty()) {
                if constexpr (std::is_void_v<decltype(store())>) {
                    store();
                    noteParameter(type, name);
                } else if (store()) {
                    noteParameter(type, name);
                }
            }
        };
        // Number types check the namespace after their values parsed, the others before.
        auto addParsed = [&](bool parsed, const char* failure, auto&& store) {
            if (!parsed) {
                parseError(failure);
            } else {
                add(store);
            }
        };
        const std::string& value = tokenAt(tokens, kFirstValue);
        float f[4] = {};
        // Number types whose components may follow splines; only the first definition of a
        // parameter is stored, so only it is bound.
        Bindings bindings;
        auto addBound = [&](std::size_t count, const char* failure, auto&& store) {
            const ParamKey key{currentNamespace_, type, name};
            const bool first = !parameterLines_.contains(key);
            addParsed(parseComponents(tokens, f, count, bindings), failure, store);
            if (!first || !parameterLines_.contains(key)) return;
            for (std::size_t i = 0; i < bindings.size(); ++i) {
                if (bindings[i]) params.bind(key, i, *bindings[i]);
            }
        };
        if (type == "float") {
            addBound(1, "cannot parse float", [&] { params.addFloat(currentNamespace_, name, f[0]); });
        } else if (type == "int") {
            int i = 0;
            addParsed(parseInt(value, i), "cannot parse int", [&] { params.addInt(currentNamespace_, name, i); });
        } else if (type == "vector3") {
            addBound(3, "cannot parse vector3",
                     [&] { params.addVector3(currentNamespace_, name, Vector3(f[0], f[1], f[2])); });
        } else if (type == "range") {
            addBound(2, "cannot parse range", [&] { params.addRange(currentNamespace_, name, Range(f[0], f[1])); });
        } else if (type == "color3") {
            addBound(3, "cannot parse color3",
                     [&] { params.addColor3(currentNamespace_, name, Color3(f[0], f[1], f[2])); });
        } else if (type == "color4") {
            addBound(4, "cannot parse color4",
                     [&] { params.addColor4(currentNamespace_, name, Color4(f[0], f[1], f[2], f[3])); });
        } else if (type == "bool") {
            add([&] {
                bool b = false;
                if (parseBool(value, b)) {
                    params.addBool(currentNamespace_, name, b);
                    return true;
                }
                parseError("cannot parse bool");
                return false;
            });
        } else if (type == "blendmode") {
            add([&] {
                int factor = 0;
                if (parseBlendFactor(value, factor)) {
                    params.addBlendMode(currentNamespace_, name, factor);
                    return true;
                }
                parseError("cannot parse blendmode");
                return false;
            });
        } else if (type == "string") {
            add([&] { params.addString(currentNamespace_, name, joinTokens(tokens, kFirstValue)); });
        } else {
            parseError("unknown symbol \"" + quotedText(type) + "\"");
        }
    }
}

}  // namespace democore
