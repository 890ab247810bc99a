// A value that changes over demo time, which a parameter of the script can follow. The parameter
// store knows only this interface; the layers above it supply the values (splines, for now).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace democore {

class TimedValue {
public:
    virtual ~TimedValue() = default;
    // The value at demo time `timeMs`; nothing when the source has none to give.
    virtual std::optional<float> valueAt(int timeMs) const = 0;
};

// What a binding names ("spline" and a spline's name): the value, or why there is none.
struct TimedValueFound {
    std::shared_ptr<const TimedValue> value;
    std::string problem;  // for people: "data/splines/glow.txt is missing"
};
using TimedValueSource = std::function<TimedValueFound(const std::string& kind, const std::string& name)>;

// The words a script line binds a component with: "spline NAME" follows a curve drawn in the
// spline editor, "signal NAME" one of the music's signals.
inline bool isBindingKind(std::string_view word) { return word == "spline" || word == "signal"; }

// One component of a parameter bound to a source: "spline glowbreath".
struct ParamBinding {
    std::string kind;
    std::string name;
    bool operator==(const ParamBinding&) const = default;
};

}  // namespace democore
