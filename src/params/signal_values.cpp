#include "params/signal_values.h"

#include <memory>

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
    if (MusicSignals::instance().valueAt(name, 0)) return {std::make_shared<SignalValue>(name), {}};
    std::string known;
    for (const std::string& signal : MusicSignals::names()) known += (known.empty() ? "" : ", ") + signal;
    return {nullptr, "there is no music signal " + name + " (there are " + known + ")"};
}

}  // namespace democore
