/*
 * Turns a music signal's name into a TimedValue that asks MusicSignals for that signal's value at
 * each requested time, or into a problem text listing the known signals when the name matches none
 * of them.
 */
#include "params/signal_values.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/music_signals.h"

namespace democore {

namespace {

class SignalValue : public TimedValue {
public:
    explicit SignalValue(std::string name) : name_(std::move(name)) {}
    std::optional<float> valueAt(int timeMs) const override { return MusicSignals::instance().valueAt(name_, timeMs); }

private:
    std::string name_;
};

}  // namespace

TimedValueFound signalTimedValue(const std::string& name) {
    const std::vector<std::string>& names = MusicSignals::names();
    if (std::find(names.begin(), names.end(), name) != names.end()) return {std::make_shared<SignalValue>(name), {}};
    std::string known;
    // Joins the names with ", " between them: signals a and b give "a, b".
    for (const std::string& signal : names) known += (known.empty() ? "" : ", ") + signal;
    return {nullptr, "there is no music signal " + name + " (there are " + known + ")"};
}

}  // namespace democore
